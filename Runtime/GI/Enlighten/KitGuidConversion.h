#pragma once

#include "Platform/Enlighten/KitData.h"
#include "Runtime/CoreServices/Hashing/Hash128.h"

// The kit knows systems, probe sets, lights and the environment by the engine's 128-bit hashes.
inline gikit::Guid ToKitGuid(const Hash128& hash)
{
    return gikit::Guid{hash.first, hash.second};
}

inline Hash128 FromKitGuid(const gikit::Guid& guid)
{
    Hash128 hash;
    hash.first = guid.first;
    hash.second = guid.second;
    return hash;
}
