/*
 * Registers a component that only holds red, green and blue values, each starting at 1, which is
 * white.
 */
#include "Game/Views/Screens/ColourSource.h"

#include "Game/Base/GameAssembly.h"

CORVANE_DEFINE_CLASS(ColourSource, GameAssembly, "", "ColourSource", corvane::kClassPublic,
                     CORVANE_FIELD(red, corvane::kFieldPublic), CORVANE_FIELD(green, corvane::kFieldPublic),
                     CORVANE_FIELD(blue, corvane::kFieldPublic))
