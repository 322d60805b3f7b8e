#pragma once

#include <cstdint>

// The names of the values the animation runtime itself defines; a value is addressed by the CRC-32
// of its name.
namespace halvorn
{
struct ValueName
{
    uint32_t id;
    const char* name;
};

constexpr int kValueNameCount = 103;

enum ValueNameIndex : int32_t
{
    kGravityWeightValueName = 43,
    kPositionXValueName = 92,
    kQuaternionXValueName = 95,
    kScaleXValueName = 99,
};

// The table of kValueNameCount entries, built once (thread-safe) on the first call.
const ValueName* GetValueNameTable();
// The id of entry index (no range check).
uint32_t GetValueNameId(int index);
}
