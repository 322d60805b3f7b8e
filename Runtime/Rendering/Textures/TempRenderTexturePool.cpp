/*
 * Keeps a free list and an in-use map of scratch render textures, both keyed to textures by
 * instance ID. GetTemporary turns a request into a fully resolved description, looks for an equal
 * entry in the free list and otherwise builds a texture; either way the ID ends up in the in-use
 * map. ReleaseTemporary moves it back to the free list with the current frame number, and Collect
 * destroys entries that have waited too long. The player loop reaches Collect and ReleaseAll
 * through a hook that is installed at start-up and removed before the pool is deleted.
 */
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"

#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/ActiveColorSpace.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraGeometry.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"

#include <bit>
#include <cstdio>

namespace
{
constexpr int32_t kPooledHideFlags = 61;
constexpr int32_t kPooledAwakeMode = 4;
constexpr int32_t kPoolChunkBytes = 32 * 1024;
constexpr int32_t kPooledDimension2D = 2;
constexpr int32_t kPooledDimensionCube = 4;

// A block holds one list or tree node: the value and up to four links, in 16-byte steps.
constexpr int NodeBlockSize(size_t valueSize)
{
    // With 8-byte pointers a 40-byte value gives (40 + 32 + 15) / 16 * 16 = 80 bytes.
    return static_cast<int>((valueSize + 4 * sizeof(void*) + 15) / 16 * 16);
}

// The node pools are process-wide, made on first use and destroyed by the runtime clean-up.
MemoryPool& NodePool(MemoryPool*& pool, size_t valueSize)
{
    if (pool == nullptr)
    {
        pool = KS_NEW(MemoryPool, MemoryLabel::PoolAlloc)(false, "mempoolalloc", NodeBlockSize(valueSize),
                                                          kPoolChunkBytes, MemoryLabel::PoolAlloc);
        RegisterMemoryPool(pool);
    }
    return *pool;
}

MemoryPool* s_FreeNodePool = nullptr;
MemoryPool* s_InUseNodePool = nullptr;
TempRenderTexturePool* s_Pool = nullptr;

// The sign test comes first because -2147483648 cast to unsigned has a single bit set and would
// otherwise pass.
bool IsPooledPowerOfTwo(int32_t value)
{
    return value > 0 && std::has_single_bit(static_cast<uint32_t>(value));
}

// 0 takes the camera's size, -n a part of it; in 64 bits, so -2147483648 cannot overflow.
int32_t SizeFromCamera(int32_t requested, int32_t cameraSize)
{
    // With a camera 1920 wide, -2 gives 960 and 0 gives 1920.
    return requested < 0 ? static_cast<int32_t>(int64_t(cameraSize) / -int64_t(requested)) : cameraSize;
}

// Null when the ID no longer resolves or belongs to another kind of object, so callers must check
// the result.
RenderTexture* FindPooledTexture(int32_t instanceID)
{
    return dynamic_cast<RenderTexture*>(InstanceIDToObject(instanceID));
}

void DestroyPooledTexture(int32_t instanceID)
{
    if (RenderTexture* texture = FindPooledTexture(instanceID))
        DeleteObjectImmediately(texture);
}

// The player loop's hook: the frame's collection, and every texture at shutdown.
void ReleaseTemporaryRenderTextures(int32_t maxAge)
{
    // A negative age is the signal for shutdown, not an age to compare with.
    if (maxAge < 0)
        GetTempRenderTexturePool().ReleaseAll();
    else
        GetTempRenderTexturePool().Collect(maxAge);
}
}

// Both containers take their nodes from the static node pools, so those must outlive this object.
TempRenderTexturePool::TempRenderTexturePool()
    : m_Free(pool_node_allocator<FreeEntry>(NodePool(s_FreeNodePool, sizeof(FreeEntry)))),
      m_InUse(std::less<int32_t>(), pool_node_allocator<InUseEntry>(NodePool(s_InUseNodePool, sizeof(InUseEntry))))
{
}

TempRenderTexturePool::~TempRenderTexturePool() = default;

RenderTexture* TempRenderTexturePool::GetTemporary(int32_t width, int32_t height, int32_t depthFormat,
                                                   int32_t colorFormat, uint32_t flags, int32_t readWrite,
                                                   int32_t antiAliasing)
{
    GfxDevice* device = GetGfxDevice();
    // Kept apart from colorFormat because the sRGB test below needs it even when the caller named
    // a format outright.
    const int32_t hdrFormat = device != nullptr ? device->GetDefaultHDRRTFormat() : kRTFormatARGBHalf;
    if (colorFormat == kRTFormatDefaultHDR)
        colorFormat = hdrFormat;
    else if (colorFormat == kRTFormatDefault)
        colorFormat = device != nullptr ? device->GetDefaultRTFormat() : kRTFormatARGB32;
    // sRGB needs all three: the caller did not ask for linear, rendering is in linear space, and
    // the format is not the default HDR one.
    const bool sRGB =
        readWrite != kTempRTReadWriteLinear && GetActiveColorSpace() == ColorSpace::kLinear && colorFormat != hdrFormat;
    const bool cube = (flags & kTempRTCube) != 0;

    // A cube is refused here because a camera's rectangle gives no single side length.
    if (width < 1 || height < 1)
    {
        if (cube)
            return nullptr;
        const CameraManager* cameras = GetCameraManager();
        const Camera* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
        if (camera == nullptr)
            return nullptr;
        const RectInt pixels = RoundRectToPixels(camera->GetPixelRect());
        width = SizeFromCamera(width, pixels.width);
        height = SizeFromCamera(height, pixels.height);
    }
    if (antiAliasing < 1 || antiAliasing > 8 || !IsPooledPowerOfTwo(antiAliasing))
        return nullptr;
    if (cube && (width != height || !IsPooledPowerOfTwo(width)))
        return nullptr;

    // Built from resolved values, so a request for the default format and one naming that same
    // format share textures.
    const TempRenderTextureDesc desc = {depthFormat,  colorFormat,  cube ? kPooledDimensionCube : kPooledDimension2D,
                                        sRGB ? 1 : 0, antiAliasing, (flags & kTempRTDepthHint) != 0 ? 1 : 0,
                                        width,        height};
    if (RenderTexture* reused = ReuseFree(desc, flags))
        return reused;
    return MakeTexture(desc, flags);
}

RenderTexture* TempRenderTexturePool::ReuseFree(const TempRenderTextureDesc& desc, uint32_t flags)
{
    // Releases append at the back, so scanning from the front finds the longest-free match first.
    for (auto entry = m_Free.begin(); entry != m_Free.end(); ++entry)
    {
        if (!(entry->desc == desc))
            continue;
        RenderTexture* texture = FindPooledTexture(entry->instanceID);
        // The texture was destroyed elsewhere; its entry stays in the list until Collect or
        // ReleaseAll drops it.
        if (texture == nullptr)
            continue;
        // Recorded before the erase, which frees the node that entry->instanceID is read from. The
        // iterator is dead afterwards, and the return below keeps the loop from advancing it.
        m_InUse[entry->instanceID] = desc;
        m_Free.erase(entry);

        // Sampling settings are not part of the description, so whatever the last user set is
        // cleared here. They are edited directly, without the setters, hence the explicit
        // ApplySettings.
        GLTextureSettings& settings = texture->GetSettings();
        settings.Reset();
        settings.m_WrapMode = 1;
        settings.m_Aniso = 0;
        texture->ApplySettings();
        const bool lazy = (flags & kTempRTCreateLazily) != 0;
        // Set in both cases, so a hint left from an earlier lazy request is cleared too.
        texture->SetTransientHint(lazy);
        if (lazy)
            RenderTexture::DiscardContents(texture, true, true);
        return texture;
    }
    return nullptr;
}

// The description is applied before AwakeFromLoad and Create. The object is registered first
// because its instance ID is the key under which it is recorded at the end.
RenderTexture* TempRenderTexturePool::MakeTexture(const TempRenderTextureDesc& desc, uint32_t flags)
{
    // Counts up before use and is not lowered on destruction, so the first name is "TempBuffer 1
    // 256x256" for a 256 by 256 request.
    ++m_CreatedCount;
    auto* texture = KS_NEW(RenderTexture, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
    Object::RegisterWithNewInstanceID(texture);
    texture->Reset();
    texture->SetHideFlags(kPooledHideFlags);
    char name[64];
    snprintf(name, sizeof(name), "TempBuffer %d %ix%i", m_CreatedCount, desc.width, desc.height);
    texture->SetName(name);
    texture->SetWidth(desc.width);
    texture->SetHeight(desc.height);
    texture->SetColorFormat(desc.colorFormat);
    texture->SetDepthFormat(desc.depthFormat);
    texture->SetDimension(desc.dimension);
    texture->SetSRGB(desc.sRGB != 0);
    texture->SetAntiAliasing(desc.antiAliasing);
    texture->SetDepthHint(desc.depthHint != 0);
    texture->AwakeFromLoad(kPooledAwakeMode);
    if ((flags & kTempRTCreateLazily) == 0)
        texture->Create();
    m_InUse[texture->GetInstanceID()] = desc;
    return texture;
}

void TempRenderTexturePool::ReleaseTemporary(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    const int32_t instanceID = texture->GetInstanceID();
    const auto found = m_InUse.find(instanceID);
    // A second release of the same texture also lands here, since the first one removed it from
    // the map.
    if (found == m_InUse.end())
    {
        ErrorString("Attempting to release RenderTexture that were not gotten as a temp buffer", instanceID);
        return;
    }
    // The description is copied into the new entry before the map node holding it is erased.
    m_Free.push_back(FreeEntry{m_FrameCounter, instanceID, found->second});
    m_InUse.erase(found);
}

void TempRenderTexturePool::Collect(int32_t maxAge)
{
    // The counter wraps instead of overflowing; an entry from before the wrap has a negative age.
    m_FrameCounter = static_cast<int32_t>(static_cast<uint32_t>(m_FrameCounter) + 1u);
    for (auto entry = m_Free.begin(); entry != m_Free.end();)
    {
        const int64_t age = int64_t(m_FrameCounter) - int64_t(entry->frameStamp);
        // With maxAge 2, a texture released at frame 10 survives the collections that reach 11 and
        // 12 and is destroyed at 13. Negative ages count as expired.
        if (age <= maxAge && age >= 0)
        {
            ++entry;
            continue;
        }
        // Copied out because the erase frees the entry; the list has already forgotten the texture
        // when it is destroyed.
        const int32_t instanceID = entry->instanceID;
        entry = m_Free.erase(entry);
        DestroyPooledTexture(instanceID);
    }
}

void TempRenderTexturePool::ReleaseAll()
{
    while (!m_Free.empty())
    {
        const int32_t instanceID = m_Free.front().instanceID;
        m_Free.pop_front();
        DestroyPooledTexture(instanceID);
    }
    // Users may still hold pointers to these textures, which dangle after this, so it suits
    // shutdown only.
    while (!m_InUse.empty())
    {
        const int32_t instanceID = m_InUse.begin()->first;
        m_InUse.erase(m_InUse.begin());
        DestroyPooledTexture(instanceID);
    }
}

TempRenderTexturePool& GetTempRenderTexturePool()
{
    if (s_Pool == nullptr)
        s_Pool = KS_NEW(TempRenderTexturePool, MemoryLabel::Renderer)();
    return *s_Pool;
}

void InitializeTempRenderTexturePool()
{
    GetTempRenderTexturePool();
    GetPlayerLoopHooks().releaseTemporaryRenderTextures = &ReleaseTemporaryRenderTextures;
}

// The hook goes first, as a later call through it would make a new pool. Deleting the pool leaves
// its textures alive, so ReleaseAll has to run earlier if they are to go, and the node pools must
// still exist here.
void CleanupTempRenderTexturePool()
{
    GetPlayerLoopHooks().releaseTemporaryRenderTextures = nullptr;
    KS_DELETE(s_Pool, MemoryLabel::Renderer);
    s_Pool = nullptr;
}
