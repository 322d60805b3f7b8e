#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Stored animation clips for tests and fuzz seeds: the layout of a stored clip named "" with empty
// curve vectors and no events, word access into a stream, and such a clip with a muscle clip.
namespace stored_clip_stream
{
typedef std::vector<uint8_t> Bytes;

constexpr size_t kSampleRateOffset = 36;
constexpr size_t kMuscleClipSizeOffset = 68;
constexpr size_t kBlobOffset = 72;
constexpr size_t kHumanPoseBytes = 1012;
constexpr size_t kClipOffset = kBlobOffset + kHumanPoseBytes + 3 * 48 + 16;
constexpr size_t kEmptyClipBytes = 36;
constexpr size_t kStartTimeOffset = kClipOffset + kEmptyClipBytes;
constexpr size_t kIndexArrayOffset = kStartTimeOffset + 24;
constexpr size_t kFlagsOffset = kIndexArrayOffset + 4 + 155 * 4 + 8;
constexpr size_t kEmptyStoredClipBytes = kFlagsOffset + 12 + 12;

void PutInt(Bytes& bytes, size_t at, uint32_t value);
uint32_t GetInt(const Bytes& bytes, size_t at);
float GetFloat(const Bytes& bytes, size_t at);
void AppendInt(Bytes& bytes, uint32_t value);
void AppendFloat(Bytes& bytes, float value);

struct StoredValue
{
    uint32_t id;
    uint32_t typeID;
    uint32_t type;
    uint32_t index;
};

// The stream of an empty clip whose muscle clip has one constant (0.5, 1.5, ...) per value.
Bytes ClipWithConstantValues(const std::vector<StoredValue>& values);
}
