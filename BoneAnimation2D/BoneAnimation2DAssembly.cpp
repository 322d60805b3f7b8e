/*
 * Defines the accessor of the script assembly under the name KestrumBones.dll.
 */
#include "BoneAnimation2D/BoneAnimation2DAssembly.h"

#include "Platform/Corvane/Assembly.h"

CORVANE_ASSEMBLY(BoneAnimation2DAssembly, "KestrumBones.dll")
