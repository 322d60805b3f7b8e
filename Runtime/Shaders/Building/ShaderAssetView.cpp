/*
 * Finds one compiled sub-program in a shader's blob without copying it; the outputs are written
 * only on success.
 */
#include "Runtime/Shaders/Building/ShaderAssetView.h"

#include <cstring>

namespace
{
uint32_t ReadBlobWord(const uint8_t* at)
{
    uint32_t word;
    // Copying the bytes avoids an unaligned read, as the blob promises no alignment.
    std::memcpy(&word, at, sizeof(word));
    return word;
}
}

bool GetCompiledSubProgramEntry(const ShaderAssetView* shader, int32_t index, const uint8_t*& entry, size_t& length)
{
    if (shader == nullptr || shader->compiledBlob == nullptr || shader->compiledBlobSize < 4 || index < 0)
        return false;
    const uint8_t* blob = shader->compiledBlob;
    const uint64_t blobSize = shader->compiledBlobSize;
    const uint64_t count = ReadBlobWord(blob);
    // Offsets and lengths come from the asset: the table and the entry must both lie inside it.
    if (static_cast<uint64_t>(index) >= count || 4 + 8 * count > blobSize)
        return false;
    // Entry 1 has its offset at byte 12 and its length at byte 16. The 64-bit sums cannot wrap.
    const uint64_t offset = ReadBlobWord(blob + 4 + 8 * static_cast<uint64_t>(index));
    const uint64_t size = ReadBlobWord(blob + 8 + 8 * static_cast<uint64_t>(index));
    if (offset + size > blobSize)
        return false;
    entry = blob + offset;
    length = static_cast<size_t>(size);
    return true;
}
