/*
 * Runs a camera's image filters in two chains, one after the opaque geometry and one at the end,
 * passing the picture from texture to texture. Prepare takes two temporaries from the pool: the
 * first has depth, the second receives the after-opaque result when more work follows. Render then
 * walks a chain, swapping a source and a spare texture between filters and sending the last one to
 * the chain's destination. The after-opaque Render must come before the final one, which gives the
 * temporaries back.
 */
#include "Runtime/Rendering/ImageFilters/ImageFilters.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/GameObjects/Component.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/ImageFilters/GraphicsBlit.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"

#include <algorithm>

namespace
{
bool CanRenderFilters()
{
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    return caps.hasRenderToTexture && caps.npotRenderTargets > 0;
}

// Keeps the chain's state for the blits its filters make, and puts the outer one back on every
// way out.
class ScopedBlitState
{
public:
    // The outer state is copied in the initialiser list, before the body overwrites the shared
    // one. insideFilter starts false, so a chain begun from within a filter does not borrow depth
    // until its own filters run.
    ScopedBlitState(RenderTexture* source, RenderTexture* destination) : m_Saved(GetImageFilterBlitState())
    {
        ImageFilterBlitState& state = GetImageFilterBlitState();
        state.insideFilter = false;
        state.chainSource = source;
        state.chainDestination = destination;
    }
    ~ScopedBlitState() { GetImageFilterBlitState() = m_Saved; }
    ScopedBlitState(const ScopedBlitState&) = delete;
    ScopedBlitState& operator=(const ScopedBlitState&) = delete;

private:
    ImageFilterBlitState m_Saved;
};

// Nulls the caller's variable, so a second call with it does nothing. Other pointers to the same
// texture are not cleared.
void ReturnToPool(RenderTexture*& texture)
{
    if (texture != nullptr)
        GetTempRenderTexturePool().ReleaseTemporary(texture);
    texture = nullptr;
}

// Discards what the filter overwrites; keeps the depth the chain's later drawing tests against.
void PrepareTargetContents(GfxDevice& device, RenderSurfaceBase* color, RenderSurfaceBase* depth,
                           const RenderTexture* chainSource)
{
    if (color != nullptr && color->backBuffer == 0)
        device.DiscardContents(color);
    if (depth == nullptr)
        return;
    // The source's depth and the back buffer's are kept. Without a chain source, neither exception
    // applies and the depth is discarded.
    const bool keepsDepth = chainSource != nullptr &&
                            (depth == chainSource->GetDepthSurface() || depth == device.GetBackBufferDepthSurface());
    if (!keepsDepth)
        device.DiscardContents(depth);
}

// After the chain, drawing goes on with the scene's depth when the active depth surface is
// another one of the same shape.
void RestoreSceneDepth(GfxDevice& device, const RenderTexture* chainSource)
{
    RenderSurfaceBase* sourceDepth = chainSource != nullptr ? chainSource->GetDepthSurface() : nullptr;
    RenderSurfaceBase* active = device.GetActiveRenderDepthSurface();
    // The scene's depth replaces the active one only if width, height and flags all match;
    // otherwise the targets stay as they are.
    if (sourceDepth == nullptr || active == nullptr || active == sourceDepth || active->width != sourceDepth->width ||
        active->height != sourceDepth->height || active->flags != sourceDepth->flags)
        return;
    RenderTargetSetup setup;
    setup.colorCount = 1;
    setup.color[0] = device.GetActiveRenderColorSurface(0);
    setup.depth = sourceDepth;
    device.SetRenderTargets(setup);
}
}

ImageFilters::ImageFilters() : m_AfterOpaque(MemoryLabel::Renderer), m_Final(MemoryLabel::Renderer) {}

ImageFilters::~ImageFilters() = default;

// Gives -1 for an object that is gone, is not a component or has no game object.
int32_t ImageFilters::GetComponentIndex(int32_t objectInstanceID)
{
    const auto* component = dynamic_cast<const Kestrum::Component*>(FindRegisteredObjectOnMainThread(objectInstanceID));
    const Kestrum::GameObject* gameObject = component != nullptr ? component->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr ? gameObject->GetComponentIndex(component) : -1;
}

void ImageFilters::Add(const ImageFilter& filter)
{
    dynamic_array<ImageFilter>& list = filter.afterOpaque ? m_AfterOpaque : m_Final;
    const int32_t index = GetComponentIndex(filter.objectInstanceID);
    size_t place = 0;
    // Searches from the end for the last filter whose index is not above the new one's and inserts
    // behind it, so equal indices keep their order of addition. Adding index 3 to 1, 3, 3, 5 gives
    // place 3, just before the 5; if none qualifies, the place is 0.
    for (size_t i = list.size(); i > 0; --i)
    {
        if (GetComponentIndex(list[i - 1].objectInstanceID) <= index)
        {
            place = i;
            break;
        }
    }
    *list.insert_uninitialized(place, 1) = filter;
}

// Searches both lists, so the caller need not know which one holds the filter. Every entry with
// this object and function goes; the object's other functions stay.
void ImageFilters::Remove(int32_t objectInstanceID, ImageFilterFunction* function)
{
    for (dynamic_array<ImageFilter>* list : {&m_AfterOpaque, &m_Final})
        list->erase(std::remove_if(list->begin(), list->end(),
                                   [&](const ImageFilter& filter) {
                                       return filter.objectInstanceID == objectInstanceID &&
                                              filter.function == function;
                                   }),
                    list->end());
}

RenderTexture* ImageFilters::GetTemporary(bool withDepth, bool hdr, int32_t antiAliasing)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return nullptr;
    const int32_t format = hdr ? device->GetDefaultHDRRTFormat() : device->GetDefaultRTFormat();
    RenderTexture* texture = GetTempRenderTexturePool().GetTemporary(0, 0, withDepth ? kRTDepth24 : kRTDepthNone,
                                                                     format, 0, 0, antiAliasing);
    if (texture == nullptr)
        return nullptr;
    // BlitMaterial decides on flipping by the sign of the texel height, so a pooled texture has to
    // start from a known one.
    texture->SetTexelHeightSign(true);
    texture->SetName("ImageEffects Temp");
    return texture;
}

void ImageFilters::Prepare(bool needTemp, bool hdr, int32_t antiAliasing)
{
    if (m_AfterOpaque.empty() && m_Final.empty() && !needTemp)
        return;
    if (!CanRenderFilters())
    {
        static bool s_Reported = false;
        if (!s_Reported)
            ErrorString("can't use image filters (npot-RT are not supported or RT are disabled completely)");
        s_Reported = true;
        return;
    }
    // The old pair goes back first, or overwriting the two members would lose it to the pool.
    ReleaseTemporaries();
    // The after-opaque chain may write into the second temporary, so one filter there that turns
    // HDR into LDR makes that texture LDR while the first stays HDR.
    const bool toLDR = std::any_of(m_AfterOpaque.begin(), m_AfterOpaque.end(),
                                   [](const ImageFilter& filter) { return filter.transformsToLDR; });
    m_FirstTemporary = GetTemporary(true, hdr, antiAliasing);
    m_SecondTemporary = GetTemporary(false, hdr && !toLDR, antiAliasing);
}

void ImageFilters::ReleaseTemporaries()
{
    // Checked while the two members still name their textures, before they are returned and
    // nulled.
    if (m_LastTarget != nullptr && IsPrepared(m_LastTarget))
        m_LastTarget = nullptr;
    ReturnToPool(m_FirstTemporary);
    ReturnToPool(m_SecondTemporary);
}

// Must agree with the destination the after-opaque chain picks in Render: the second temporary
// holds the picture only if that chain had filters and either a temporary is needed or final
// filters follow without a grab.
RenderTexture* ImageFilters::GetSourceTarget(bool needTemp, bool grabbed) const
{
    if (m_AfterOpaque.empty())
        return m_FirstTemporary;
    if (needTemp)
        return m_SecondTemporary;
    if (m_Final.empty())
        return m_FirstTemporary;
    return grabbed ? m_FirstTemporary : m_SecondTemporary;
}

// The picture is not carried over, so this suits only a texture about to be overwritten. A member
// naming the old texture is moved to the replacement before the old one is returned; if no
// replacement can be had, both become null.
void ImageFilters::SwitchToLDR(RenderTexture*& texture)
{
    if (texture == nullptr)
        return;
    RenderTexture* replacement = GetTemporary(false, false, 1);
    RenderTexture* old = texture;
    texture = replacement;
    if (old == m_FirstTemporary)
        m_FirstTemporary = replacement;
    else if (old == m_SecondTemporary)
        m_SecondTemporary = replacement;
    ReturnToPool(old);
}

// Clears the members that name the texture before returning it. The slot must be a separate
// variable: were it one of those members, it would be null before ReturnToPool saw it.
void ImageFilters::ReleaseTemporary(RenderTexture*& slot)
{
    if (slot == nullptr)
        return;
    if (slot == m_FirstTemporary)
        m_FirstTemporary = nullptr;
    else if (slot == m_SecondTemporary)
        m_SecondTemporary = nullptr;
    if (slot == m_LastTarget)
        m_LastTarget = nullptr;
    ReturnToPool(slot);
}

void ImageFilters::Render(RenderTexture* destination, bool needTemp, bool afterOpaque, bool grabbed, bool hdr)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || !CanRenderFilters())
        return;
    m_LastTarget = RenderTexture::GetActive();
    RenderTexture* chainSource = afterOpaque ? m_FirstTemporary : GetSourceTarget(needTemp, grabbed);
    RenderTexture* chainDestination = destination;
    if (afterOpaque && (needTemp || (!m_Final.empty() && !grabbed)))
        chainDestination = m_SecondTemporary;
    const ScopedBlitState blitState(chainSource, chainDestination);
    ImageFilterBlitState& state = GetImageFilterBlitState();

    // Filters may add or remove filters while they run: the chain walks a copy.
    const dynamic_array<ImageFilter> chain(afterOpaque ? m_AfterOpaque : m_Final);
    // With filters A, B and C on source S: A draws S into a new T, B draws T into S, and C draws S
    // into the destination. Each texture just read becomes the next spare.
    RenderTexture* source = chainSource;
    RenderTexture* spare = nullptr;
    bool chainHDR = hdr;
    bool ran = false;
    for (size_t i = 0; i < chain.size(); ++i)
    {
        const ImageFilter& filter = chain[i];
        // Taken before the switch below can clear chainHDR; it tells whether this filter's source
        // was still HDR.
        const bool wasHDR = chainHDR;
        RenderTexture* target = chainDestination;
        if (i + 1 < chain.size())
        {
            // The filter's output is LDR, so an HDR spare is exchanged first, and later spares are
            // made LDR too.
            if (filter.transformsToLDR && chainHDR)
            {
                SwitchToLDR(spare);
                chainHDR = false;
            }
            if (spare == nullptr)
                spare = GetTemporary(false, chainHDR, 1);
            // A null target would mean the back buffer, so the filter is skipped.
            if (spare == nullptr)
                continue;
            target = spare;
        }
        // A filter whose behaviour is gone or whose target cannot be made is passed over; what
        // it would have used goes back to the pool with the rest at the end.
        Object* object = FindRegisteredObjectOnMainThread(filter.objectInstanceID);
        RenderSurfaceBase* color = nullptr;
        RenderSurfaceBase* depth = nullptr;
        // Set before the surfaces are looked up, because GetRenderTargetSurfaces lends the
        // source's depth only inside a filter.
        state.insideFilter = true;
        if (object == nullptr || !GetRenderTargetSurfaces(target, color, depth))
        {
            state.insideFilter = false;
            continue;
        }
        PrepareTargetContents(*device, color, depth, state.chainSource);
        filter.function(object, source, target);
        state.insideFilter = false;
        ran = true;
        // The HDR source is of no more use as a spare. This nulls source, hence the check that
        // follows, and the next filter gets a new LDR spare.
        if (filter.transformsToLDR && wasHDR)
            ReleaseTemporary(source);
        if (source != nullptr)
            source->SetTexelHeightSign(true);
        // The last filter leaves the spare unused: it goes back now instead of being dropped.
        if (spare != nullptr && spare != target && !IsPrepared(spare) && spare != chainDestination)
            ReturnToPool(spare);
        spare = source == chainDestination ? nullptr : source;
        source = target;
    }
    bool copied = false;
    // With no final filter to carry the picture over, a plain copy brings it to the destination.
    if (!afterOpaque && needTemp && chain.empty())
    {
        Graphics::Blit(chainSource, destination);
        copied = true;
    }
    RestoreSceneDepth(*device, state.chainSource);
    // If nothing drew, m_LastTarget stays the target that was active on entry.
    if (ran || copied)
        m_LastTarget = chainDestination;
    // Returns what the chain took for itself. The prepared pair is left alone, since the final
    // chain may still read it after the after-opaque one.
    for (RenderTexture* held : {spare, source})
    {
        if (held != nullptr && held != chainDestination && !IsPrepared(held))
            ReturnToPool(held);
    }
    if (!afterOpaque)
        ReleaseTemporaries();
}
