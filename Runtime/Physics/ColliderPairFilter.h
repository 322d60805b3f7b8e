#pragma once

#include "Platform/PhysX/KitQuery.h"

#include <cstdint>

// The scene's decision for each new pair of shapes, from the two shapes' filter words alone: pairs
// with collisions disabled, non-colliding layers or ignoring colliders are suppressed; the others
// get the contact reports either side asked for, trigger or contact handling and, between fast
// bodies, continuous detection.
uint16_t ColliderPairFilter(uint32_t attributes0, kit3d::FilterData filterData0, uint32_t attributes1,
                            kit3d::FilterData filterData1, uint16_t& pairFlags, const void* constantBlock,
                            uint32_t constantBlockSize);
