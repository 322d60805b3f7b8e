#pragma once

#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/ObjectModel/Objects/NamedObject.h"
#include "Runtime/ObjectModel/Objects/Texture2DClassID.h"
#include "Runtime/Rendering/Textures/GLTextureSettings.h"
#include "Runtime/Shaders/TextureBindingSource.h"

#include <cstdint>

class ImageReference;

// The base of every texture kind: the sampling settings, the device texture id (allocated when the
// object is made, handed back at clean-up), the texel size shaders read, the mip count, and the
// colour space and usage mode its uploads pass on. Texture itself serializes only its name; each
// kind stores m_TextureSettings in its own layout.
class Texture : public NamedObject, public TextureBindingSource
{
public:
    typedef NamedObject Super;
    static constexpr int32_t kClassID = 27;
    static constexpr char kClassName[] = "Texture";

    Texture(MemoryLabel label, ObjectCreationMode mode);
    ~Texture() override;

    // Leaves the id map and gives the id back.
    void CleanupBeforeDelete() override;
    // Clamps settings loaded from data.
    void CheckConsistency() override;
    // Usage mode and colour space back to 0 (kinds also restore the default settings).
    void Reset() override;
    // Textures hold no references the unused-asset collector needs to scan.
    bool IsCollectorLeaf() const override;
    int32_t GetDynamicClassID() const override;

    // 2 for 2D, 3 for 3D, 4 for cube maps.
    virtual int32_t GetDimension() const = 0;
    // The depth sampling mode passed to the device: 2 leaves the comparison state alone.
    virtual int32_t GetShadowSamplingMode() const;
    virtual TextureID GetTextureID() const;
    virtual int32_t GetDataWidth() const = 0;
    virtual int32_t GetDataHeight() const = 0;
    virtual bool CanUseNonPowerOfTwoSize() const;
    virtual int32_t GetGLWidth() const;
    virtual int32_t GetGLHeight() const;
    virtual bool HasMipMap() const;
    virtual int32_t GetMipMapCount() const;
    // Pushes the settings to the device.
    virtual void ApplySettings();
    // Whether unloading and uploading again restores the texture.
    virtual bool HasReloadableData() const;
    virtual void UnloadFromDevice(bool forceUnloadAll) = 0;
    virtual void UploadToDevice() = 0;
    // Converts the pixels into the image; false when the kind holds none.
    virtual bool CopyToImage(ImageReference& image, int32_t blitMode, bool chooseMipBySize,
                             int32_t imageIndex) const = 0;

    // Each stores the value and reaches the device only when it changed.
    void SetFilterMode(int32_t mode);
    void SetAnisoLevel(int32_t level);
    void SetWrapMode(int32_t mode);
    void SetLightmapFormat(int32_t value);
    void SetStoredColorSpace(int32_t value);
    // Stores the colour space before the first upload, without touching the device.
    void SetStoredColorSpaceNoApply(int32_t value) { m_ColorSpace = value; }

    // The id the texture was made with, whatever GetTextureID reports for the kind.
    TextureID GetBaseTextureID() const { return m_TexID; }
    const GLTextureSettings& GetSettings() const { return m_TextureSettings; }
    GLTextureSettings& GetSettings() { return m_TextureSettings; }
    int32_t GetLightmapFormat() const { return m_LightmapFormat; }
    int32_t GetStoredColorSpace() const { return m_ColorSpace; }
    float GetTexelSizeX() const { return m_TexelSizeX; }
    float GetTexelSizeY() const { return m_TexelSizeY; }
    TextureBindingRecord GetBindingRecord(bool dataSize) const override;
    // Loaded from a file that the persistent manager can still read.
    bool CanReloadFromDisk() const;

protected:
    // The kinds set the texel size whenever their size changes.
    void SetTexelSize(float x, float y);
    // The colour space the device gets: the stored one when rendering in linear space, else 0.
    int32_t GetActiveStoredColorSpace() const;

    GLTextureSettings m_TextureSettings;
    TextureID m_TexID;
    int32_t m_LightmapFormat = 0;
    int32_t m_ColorSpace = 0;
    float m_TexelSizeX = 1.0f;
    float m_TexelSizeY = 1.0f;
    int32_t m_MipCount = 1;
};

template<>
inline constexpr bool kIsAbstractClass<Texture> = true;

// The levels every texture's own anisotropy is clamped to. A minimum below 1 or a maximum above 16
// is logged as an error and stored all the same.
void SetGlobalAnisoLimits(int32_t minimum, int32_t maximum);
void GetGlobalAnisoLimits(int32_t& minimum, int32_t& maximum);

// Mode 0 turns anisotropic filtering off (limits 1, 1), 2 forces it on (9, 16), 1 and any other
// value leave it to each texture (1, 16). A change reaches every loaded texture; the same mode again
// does nothing unless forced.
void SetAnisotropicFilteringMode(int32_t mode, bool force = false);

// How many of the largest mip levels every texture drops (0 keeps them all). With reload set, a
// change uploads every loaded texture that can restore its data again.
void SetMasterTextureLimit(int32_t limit, bool reloadTextures);
int32_t GetMasterTextureLimit();

// Unloads and/or uploads every texture again (after the device lost its resources).
void ReloadAllTextures(bool unload, bool upload, bool forceUnloadAll);
