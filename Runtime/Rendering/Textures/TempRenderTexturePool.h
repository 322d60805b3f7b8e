#pragma once

#include "Runtime/CoreServices/Containers/PoolNodeAllocator.h"

#include <cstdint>
#include <functional>
#include <list>
#include <map>

class RenderTexture;

// What a pooled texture was made for; a request reuses a free texture only when all eight match.
struct TempRenderTextureDesc
{
    int32_t depthFormat;
    // After 7 and 9 are resolved by the device.
    int32_t colorFormat;
    // 2, or 4 for a cube.
    int32_t dimension;
    int32_t sRGB;
    int32_t antiAliasing;
    int32_t depthHint;
    int32_t width;
    int32_t height;

    bool operator==(const TempRenderTextureDesc& other) const = default;
};
static_assert(sizeof(TempRenderTextureDesc) == 32, "eight 32-bit fields");

// Flags of TempRenderTexturePool::GetTemporary.
enum TempRenderTextureFlags : uint32_t
{
    kTempRTCube = 1u << 0,
    // The surfaces are made on first use; a reused texture's old contents are dropped.
    kTempRTCreateLazily = 1u << 1,
    kTempRTDepthHint = 1u << 2,
};

// The read/write mode that asks for linear contents whatever the colour space.
constexpr int32_t kTempRTReadWriteLinear = 1;

// Scratch render targets for a pass or a frame. A request hands out the free texture that has been
// free longest among those whose description matches exactly, or makes a new hidden, unsaved one
// named "TempBuffer <n> <w>x<h>"; released textures keep their surfaces and contents, and those
// nobody took for longer than the collection's age are destroyed. Textures are held by instance ID,
// so one destroyed elsewhere is simply never matched. Main thread only.
class TempRenderTexturePool
{
public:
    TempRenderTexturePool();
    // Frees the containers; the textures are left alone (ReleaseAll destroys them).
    ~TempRenderTexturePool();
    TempRenderTexturePool(const TempRenderTexturePool&) = delete;
    TempRenderTexturePool& operator=(const TempRenderTexturePool&) = delete;

    // A width or height below 1 takes the current camera's size (0) or a fraction of it (-n);
    // null for such a size without a camera or for a cube, for samples that are not 1, 2, 4 or 8,
    // and for a cube that is not square with a power-of-two side.
    RenderTexture* GetTemporary(int32_t width, int32_t height, int32_t depthFormat, int32_t colorFormat, uint32_t flags,
                                int32_t readWrite, int32_t antiAliasing);
    // Null does nothing; a texture the pool did not hand out is refused with an error.
    void ReleaseTemporary(RenderTexture* texture);
    // Advances the frame counter and destroys the free textures older than maxAge frames.
    void Collect(int32_t maxAge);
    // Destroys every pooled texture, in use or free.
    void ReleaseAll();

    size_t GetFreeCount() const { return m_Free.size(); }
    size_t GetInUseCount() const { return m_InUse.size(); }
    int32_t GetFrameCounter() const { return m_FrameCounter; }

private:
    struct FreeEntry
    {
        int32_t frameStamp;
        int32_t instanceID;
        TempRenderTextureDesc desc;
    };
    typedef std::list<FreeEntry, pool_node_allocator<FreeEntry>> FreeList;
    typedef std::pair<const int32_t, TempRenderTextureDesc> InUseEntry;
    typedef std::map<int32_t, TempRenderTextureDesc, std::less<int32_t>, pool_node_allocator<InUseEntry>> InUseMap;

    RenderTexture* ReuseFree(const TempRenderTextureDesc& desc, uint32_t flags);
    RenderTexture* MakeTexture(const TempRenderTextureDesc& desc, uint32_t flags);

    FreeList m_Free;
    InUseMap m_InUse;
    int32_t m_CreatedCount = 0;
    int32_t m_FrameCounter = 0;
};

// The process-wide pool, made on first use.
TempRenderTexturePool& GetTempRenderTexturePool();
// Engine start-up makes the pool and joins the frame's collection; clean-up undoes both.
void InitializeTempRenderTexturePool();
void CleanupTempRenderTexturePool();
