#pragma once

#include "Platform/PhysX/KitContactGeneration.h"
#include "Platform/PhysX/KitFoundation.h"

#include <cstdint>

namespace kit3d
{
// Appends a pair's contact stream (one ContactStreamPoint per manifold point, padded to 16 bytes)
// and then its normal impulses, one float per point.
void AppendContactStream(KitArray<uint8_t>& streams, const Manifold& manifold, const float* normalImpulses);
}
