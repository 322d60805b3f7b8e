/*
 * Gives word access to a byte vector and builds a stored clip by splicing. ClipWithConstantValues
 * serializes an empty clip, assembles a new clip section word by word and swaps it for the empty
 * one at kClipOffset.
 */
#include "Tests/Support/Animation/StoredClipStream.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Tests/Support/SerializedFileTestBase.h"
#include "Tests/Support/SerializedFileWriter.h"

#include <cstring>

namespace stored_clip_stream
{
void PutInt(Bytes& bytes, size_t at, uint32_t value)
{
    // Copying bytes works at any alignment. The vector does not grow here, so at + 4 must lie
    // within it; AppendInt resizes first for that reason.
    std::memcpy(&bytes[at], &value, 4);
}
uint32_t GetInt(const Bytes& bytes, size_t at)
{
    uint32_t value;
    std::memcpy(&value, &bytes[at], 4);
    return value;
}
float GetFloat(const Bytes& bytes, size_t at)
{
    float value;
    std::memcpy(&value, &bytes[at], 4);
    return value;
}
void AppendInt(Bytes& bytes, uint32_t value)
{
    const size_t at = bytes.size();
    bytes.resize(at + 4);
    PutInt(bytes, at, value);
}
void AppendFloat(Bytes& bytes, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    AppendInt(bytes, bits);
}

// The stream of an empty clip whose muscle clip has one constant per value of the table.
Bytes ClipWithConstantValues(const std::vector<StoredValue>& values)
{
    kestrum::test::Produced<AnimationClip> clip;
    Bytes bytes = StreamedDataOf(*clip);
    Bytes section;
    for (int i = 0; i < 2; ++i)
        AppendInt(section, 0); // streamed: no data, no curves
    for (int i = 0; i < 5; ++i)
        AppendInt(section, 0); // dense: nothing
    AppendInt(section, static_cast<uint32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        AppendFloat(section, 0.5f + float(i));
    AppendInt(section, static_cast<uint32_t>(values.size()));
    for (const StoredValue& value : values)
        for (uint32_t field : {value.id, value.typeID, value.type, value.index})
            AppendInt(section, field);
    // An empty table gives nine words, the same 36 bytes that are erased. Each value adds 20
    // bytes, one float and four words, so two values give 76 and move everything behind the
    // section by 40.
    bytes.erase(bytes.begin() + kClipOffset, bytes.begin() + kClipOffset + kEmptyClipBytes);
    bytes.insert(bytes.begin() + kClipOffset, section.begin(), section.end());
    // This offset lies before the section, so the splice has not moved it.
    PutInt(bytes, kMuscleClipSizeOffset, 4096);
    return bytes;
}
}
