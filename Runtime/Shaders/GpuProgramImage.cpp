/*
 * Turns the bytes of a program image into a SubProgramData record. One cursor is passed by
 * reference through the section readers, which must run in image order because each starts where
 * the last one stopped. Lengths are checked against the bytes left before anything is copied, and
 * the first field that does not fit makes the readers return false up to the entry point, which
 * then returns null.
 */
#include "Runtime/Shaders/GpuProgramImage.h"

#include "Runtime/Shaders/ShaderKeywords.h"

#include <cstring>

namespace
{
enum ResourceKind : uint32_t
{
    kTextureResource = 0,
    kConstantBufferBindingResource = 1,
    kBufferResource = 2,
};

// Sampler index of a texture whose extra word holds no sampler.
constexpr uint32_t kNoSamplerBits = 0xFFFFFF;

size_t Remaining(const uint8_t* cursor, const uint8_t* end)
{
    // The test comes first because a negative difference cast to size_t would look like a huge
    // amount left.
    return cursor < end ? static_cast<size_t>(end - cursor) : 0;
}

// Rounds up to a multiple of 4: 5 gives 8, while 0 and 8 stay as they are.
size_t PaddedLength(uint32_t length)
{
    return (static_cast<size_t>(length) + 3) & ~size_t(3);
}

bool ReadWord(const uint8_t*& cursor, const uint8_t* end, uint32_t& value)
{
    if (Remaining(cursor, end) < sizeof(value))
        return false;
    // memcpy works at any address, so the cursor need not be aligned to 4.
    memcpy(&value, cursor, sizeof(value));
    cursor += sizeof(value);
    return true;
}

// The fold over && reads left to right and stops at the first word that does not fit; that word
// and the later ones stay unassigned, so callers must not use them after false.
template<class... Words>
bool ReadWords(const uint8_t*& cursor, const uint8_t* end, Words&... words)
{
    return (ReadWord(cursor, end, words) && ...);
}

bool ReadKeywords(const uint8_t*& cursor, const uint8_t* end, ShaderKeywordMask& keywords)
{
    uint32_t count;
    if (!ReadWord(cursor, end, count))
        return false;
    CoreString name;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!ReadImageString(cursor, end, name))
            return false;
        keywords.Enable(GetShaderKeywordIndex(name.c_str()));
    }
    return true;
}

bool ReadCode(const uint8_t*& cursor, const uint8_t* end, dynamic_array<uint8_t>& code)
{
    uint32_t length;
    // The padding must be present too: a length of 5 needs 8 bytes left, of which 5 are stored and
    // all 8 skipped.
    if (!ReadWord(cursor, end, length) || Remaining(cursor, end) < PaddedLength(length))
        return false;
    code.assign(cursor, cursor + length);
    cursor += PaddedLength(length);
    return true;
}

bool ReadChannelBindings(const uint8_t*& cursor, const uint8_t* end, ShaderChannelBindings& channels)
{
    uint32_t sourceMask;
    uint32_t count;
    if (!ReadWords(cursor, end, sourceMask, count))
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t source;
        uint32_t target;
        // A target outside the slots would be stored outside the record: such an image is refused.
        if (!ReadWords(cursor, end, source, target) ||
            !channels.AddChannelBinding(static_cast<int32_t>(source), static_cast<int32_t>(target)))
            return false;
    }
    channels.sourceMask |= sourceMask;
    return true;
}

// The Add calls receive no block number, so only the call order ties parameters to a buffer: each
// buffer is added before its own parameters are read.
bool ReadParameterBlocks(const uint8_t*& cursor, const uint8_t* end, SubProgramData& data)
{
    uint32_t blockCount;
    if (!ReadWord(cursor, end, blockCount))
        return false;
    CoreString blockName;
    for (uint32_t block = 0; block < blockCount; ++block)
    {
        uint32_t size;
        uint32_t parameterCount;
        if (!ReadImageString(cursor, end, blockName) || !ReadWords(cursor, end, size, parameterCount))
            return false;
        // Block 0 is the parameters outside any buffer; its name and size mean nothing.
        if (block != 0)
            data.AddConstantBuffer(blockName, static_cast<int32_t>(size));
        for (uint32_t i = 0; i < parameterCount; ++i)
        {
            CoreString name;
            uint32_t index, rows, columns, isMatrix, reserved, valueType;
            if (!ReadImageString(cursor, end, name) ||
                !ReadWords(cursor, end, index, rows, columns, isMatrix, reserved, valueType))
                return false;
            // One dimension is kept: the row count of a matrix or the column count of a vector.
            if (isMatrix != 0)
                data.AddMatrixParameter({std::move(name), static_cast<int32_t>(index), static_cast<int32_t>(valueType),
                                         static_cast<int32_t>(rows)});
            else
                data.AddVectorParameter({std::move(name), static_cast<int32_t>(index), static_cast<int32_t>(valueType),
                                         static_cast<int32_t>(columns)});
        }
    }
    return true;
}

bool ReadResources(const uint8_t*& cursor, const uint8_t* end, SubProgramData& data)
{
    uint32_t count;
    if (!ReadWord(cursor, end, count))
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        CoreString name;
        uint32_t kind, index, extra;
        if (!ReadImageString(cursor, end, name) || !ReadWords(cursor, end, kind, index, extra))
            return false;
        // All three words are already consumed here, so an unknown kind is skipped and the cursor
        // stands at the next resource.
        switch (kind)
        {
        case kTextureResource:
        {
            // The upper 24 bits are the sampler and the low byte goes into the last field:
            // 0x00000203 gives sampler 2 and 3, 0xFFFFFF03 gives sampler -1 and 3.
            const uint32_t sampler = extra >> 8;
            data.textureParameters.push_back({std::move(name), static_cast<int32_t>(index),
                                              sampler == kNoSamplerBits ? -1 : static_cast<int32_t>(sampler),
                                              static_cast<int32_t>(extra & 0xFF)});
            break;
        }
        case kConstantBufferBindingResource:
            data.constantBufferBindings.push_back({std::move(name), static_cast<int32_t>(index)});
            break;
        case kBufferResource: data.bufferParameters.push_back({std::move(name), static_cast<int32_t>(index)}); break;
        default:
            // Resource kinds this engine does not bind.
            break;
        }
    }
    return true;
}
}

// Both pointers are copies, so the caller's do not move. A type word of 0 gives the same result as
// a failed read.
uint32_t ReadGpuProgramImageType(const uint8_t* begin, const uint8_t* end)
{
    uint32_t magic;
    uint32_t type;
    if (!ReadWords(begin, end, magic, type) || magic != kGpuProgramImageMagic)
        return 0;
    return type;
}

std::unique_ptr<SubProgramData> ReadGpuProgramImage(const uint8_t* begin, const uint8_t* end)
{
    std::unique_ptr<SubProgramData> data = std::make_unique<SubProgramData>();
    const uint8_t* cursor = begin;
    uint32_t magic;
    uint32_t type;
    uint32_t reserved[3];
    if (!ReadWords(cursor, end, magic) || magic != kGpuProgramImageMagic ||
        !ReadWords(cursor, end, type, reserved[0], reserved[1], reserved[2]))
        return nullptr;
    data->programType = static_cast<int32_t>(type);

    // The && chain fixes the section order and stops at the first failure; the half-filled record
    // is then freed by its unique_ptr.
    if (!ReadKeywords(cursor, end, data->keywords) || !ReadCode(cursor, end, data->code) ||
        !ReadChannelBindings(cursor, end, data->channels) || !ReadParameterBlocks(cursor, end, *data) ||
        !ReadResources(cursor, end, *data))
        return nullptr;
    return data;
}

// A length of 0 is valid and gives an empty text. When the length word fits but the bytes do not,
// the cursor has already moved past that word, while text is unchanged.
bool ReadImageString(const uint8_t*& cursor, const uint8_t* end, CoreString& text)
{
    uint32_t length;
    if (!ReadWord(cursor, end, length) || Remaining(cursor, end) < PaddedLength(length))
        return false;
    text.assign(reinterpret_cast<const char*>(cursor), length);
    cursor += PaddedLength(length);
    return true;
}
