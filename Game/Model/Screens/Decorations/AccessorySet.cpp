#include "Game/Model/Screens/Decorations/AccessorySet.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"

CORVANE_DEFINE_CLASS(AccessorySet, GameAssembly, "", "AccessorySet",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(Name, corvane::kFieldPublic),
                     CORVANE_FIELD(Bones, corvane::kFieldPublic))
