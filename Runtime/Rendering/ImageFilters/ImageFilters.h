#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

class Object;
class RenderTexture;

// Draws source into destination; for script behaviours it invokes "OnRenderImage".
typedef void ImageFilterFunction(Object* object, RenderTexture* source, RenderTexture* destination);

// One registered full-screen filter. The object is held by instance ID: a filter may destroy
// another during a chain, which then resolves to nothing and is passed over.
struct ImageFilter
{
    int32_t objectInstanceID = 0;
    ImageFilterFunction* function = nullptr;
    // The filter's output is low dynamic range.
    bool transformsToLDR = false;
    // Runs after the opaque objects instead of at the end of the render.
    bool afterOpaque = false;
};

// A camera's two ordered filter chains and the temporaries the chains ping-pong between. Each
// chain's temporaries go back to the pool on every path out of it. Main thread only.
class ImageFilters
{
public:
    ImageFilters();
    // Temporaries still held must have been released (ReleaseTemporaries).
    ~ImageFilters();
    ImageFilters(const ImageFilters&) = delete;
    ImageFilters& operator=(const ImageFilters&) = delete;

    // Keeps each list in the order of the behaviours on their game object; equal places go after.
    void Add(const ImageFilter& filter);
    // Every record of the object and function, from both lists.
    void Remove(int32_t objectInstanceID, ImageFilterFunction* function);
    // The behaviour's place among its game object's components; -1 without one.
    static int32_t GetComponentIndex(int32_t objectInstanceID);

    bool HasAfterOpaqueFilters() const { return !m_AfterOpaque.empty(); }
    bool HasFinalFilters() const { return !m_Final.empty(); }
    const dynamic_array<ImageFilter>& GetAfterOpaqueFilters() const { return m_AfterOpaque; }
    const dynamic_array<ImageFilter>& GetFinalFilters() const { return m_Final; }

    // Takes the first (with depth) and second temporaries the render will need.
    void Prepare(bool needTemp, bool hdr, int32_t antiAliasing);
    // Runs the after-opaque or the final chain into the destination (null: the back buffer).
    void Render(RenderTexture* destination, bool needTemp, bool afterOpaque, bool grabbed, bool hdr);
    // Hands any temporaries still held back to the pool (a render abandoned before its final chain).
    void ReleaseTemporaries();

    RenderTexture* GetFirstTemporary() const { return m_FirstTemporary; }
    RenderTexture* GetSecondTemporary() const { return m_SecondTemporary; }
    RenderTexture* GetLastTarget() const { return m_LastTarget; }
    RenderTexture* GetSourceTarget(bool needTemp, bool grabbed) const;

private:
    RenderTexture* GetTemporary(bool withDepth, bool hdr, int32_t antiAliasing);
    // An LDR temporary in place of the texture, which goes back to the pool.
    void SwitchToLDR(RenderTexture*& texture);
    // Returns the texture to the pool at once and clears the slot (and the field that held it).
    void ReleaseTemporary(RenderTexture*& slot);
    bool IsPrepared(const RenderTexture* texture) const
    {
        return texture != nullptr && (texture == m_FirstTemporary || texture == m_SecondTemporary);
    }

    dynamic_array<ImageFilter> m_AfterOpaque;
    dynamic_array<ImageFilter> m_Final;
    RenderTexture* m_FirstTemporary = nullptr;
    RenderTexture* m_SecondTemporary = nullptr;
    RenderTexture* m_LastTarget = nullptr;
};
