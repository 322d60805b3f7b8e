/*
 * Registers StageRef with the runtime as a serializable value type of 8 bytes: two 32-bit fields
 * of 4 bytes each.
 */
#include "Game/Creatures/Common/StageRef.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_VALUE_TYPE(StageRef, 8, GameAssembly, "", "StageRef",
                          corvane::kClassPublic | corvane::kClassSerializable,
                          CORVANE_FIELD(group, corvane::kFieldPublic), CORVANE_FIELD(number, corvane::kFieldPublic))
