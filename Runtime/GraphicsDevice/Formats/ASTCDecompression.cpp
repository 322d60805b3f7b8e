// ASTC decoding through the ASTC codec library. One decompress-only codec context per block size is built the
// first time that size is needed (building its tables is the slow part) and reused; decodes on one context
// are serialised because the library does not promise that concurrent images may share a context.

#include "Runtime/GraphicsDevice/Formats/BlockDecoders.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Threads/Mutex.h"

#include <algorithm>
#include <astcenc.h>
#include <atomic>
#include <cstring>
#include <vector>

namespace
{
constexpr int kAstcBlockSizeCount = 6;
const int32_t kAstcBlockSizes[kAstcBlockSizeCount] = {4, 5, 6, 8, 10, 12};

// The three arrays share one slot index, the position of the block size in kAstcBlockSizes. The
// shared mutex covers building, while each slot has its own decode lock, so a long 4 x 4 decode
// does not hold up an 8 x 8 one.
struct AstcCodecContexts
{
    Mutex mutex;
    std::atomic<bool> built[kAstcBlockSizeCount] = {};
    astcenc_context* contexts[kAstcBlockSizeCount] = {};
    Mutex decodeLocks[kAstcBlockSizeCount];

    ~AstcCodecContexts()
    {
        for (astcenc_context* context : contexts)
            if (context != nullptr)
                astcenc_context_free(context);
    }
};

AstcCodecContexts& GetAstcCodecContexts()
{
    // A function-local static is initialised once even when several threads arrive together, and
    // its destructor frees the contexts at program exit.
    static AstcCodecContexts contexts;
    return contexts;
}

void ReportAstcCodecError(const char* file, int line)
{
    PrintConsole("ASTCenc: Internal error: File=%s Line=%d\n", file, line);
}

// The context for one block size, or null when the codec refused to make it (reported).
astcenc_context* AstcContextFor(int slot)
{
    AstcCodecContexts& all = GetAstcCodecContexts();
    // The acquire load pairs with the release store below: a thread that sees true also sees the
    // finished context pointer, without taking the mutex.
    if (all.built[slot].load(std::memory_order_acquire))
        return all.contexts[slot];
    ScopedMutexLock lock(all.mutex);
    // Checked again under the mutex, because another thread may have built the slot while this one
    // waited. Relaxed is enough here since the mutex already orders the accesses.
    if (!all.built[slot].load(std::memory_order_relaxed))
    {
        astcenc_config config;
        const unsigned side = static_cast<unsigned>(kAstcBlockSizes[slot]);
        astcenc_error result = astcenc_config_init(ASTCENC_PRF_LDR, side, side, 1, ASTCENC_PRE_FASTEST,
                                                   ASTCENC_FLG_DECOMPRESS_ONLY, &config);
        if (result == ASTCENC_SUCCESS)
            result = astcenc_context_alloc(&config, 1, &all.contexts[slot]);
        if (result != ASTCENC_SUCCESS)
        {
            ReportAstcCodecError(__FILE__, __LINE__);
            all.contexts[slot] = nullptr;
        }
        // Set after a failure too, so a refused block size is reported once and later calls get
        // the stored null instead of trying again.
        all.built[slot].store(true, std::memory_order_release);
    }
    return all.contexts[slot];
}
} // namespace

bool DecompressASTC(int32_t blockSize, int32_t width, int32_t height, const uint8_t* source,
                    const BlockDecodeTarget& target)
{
    // A size that is not in the table gives the end position: 8 finds slot 3, while 7 gives 6 and
    // is refused.
    const int slot = static_cast<int>(std::find(kAstcBlockSizes, kAstcBlockSizes + kAstcBlockSizeCount, blockSize) -
                                      kAstcBlockSizes);
    if (slot == kAstcBlockSizeCount)
        return false;
    astcenc_context* context = AstcContextFor(slot);
    if (context == nullptr)
        return false;

    const size_t imageRowBytes = static_cast<size_t>(width) * 4;
    // The codec fills a tightly packed image of the full texture size, which may differ from the
    // target, so it decodes here and the overlap is copied afterwards.
    std::vector<uint8_t> decoded(imageRowBytes * static_cast<size_t>(height));
    for (size_t i = 3; i < decoded.size(); i += 4)
        decoded[i] = 255;
    void* slices[1] = {decoded.data()};
    astcenc_image image{static_cast<unsigned>(width), static_cast<unsigned>(height), 1, ASTCENC_TYPE_U8, slices};
    const astcenc_swizzle identity{ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
    // Partial blocks at the edges count as whole ones, at 16 bytes a block: 10 x 10 pixels in 4 x
    // 4 blocks make 3 x 3 blocks, or 144 bytes.
    const size_t blockCount = static_cast<size_t>((width + blockSize - 1) / blockSize) *
                              static_cast<size_t>((height + blockSize - 1) / blockSize);
    astcenc_error result;
    {
        ScopedMutexLock lock(GetAstcCodecContexts().decodeLocks[slot]);
        result = astcenc_decompress_image(context, source, blockCount * 16, &image, &identity, 0);
        // Reset while the lock is still held, so no other decode can be using this context.
        astcenc_decompress_reset(context);
    }
    if (result != ASTCENC_SUCCESS)
    {
        ReportAstcCodecError(__FILE__, __LINE__);
        return false;
    }

    const size_t copyBytes = std::min(imageRowBytes, static_cast<size_t>(target.width) * 4);
    const int32_t rows = std::min(height, target.rows);
    for (int32_t row = 0; row < rows; ++row)
        std::memcpy(target.pixels + static_cast<size_t>(row) * target.width * 4, decoded.data() + row * imageRowBytes,
                    copyBytes);
    return true;
}
