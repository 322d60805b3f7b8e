/*
 * Registers the sound asset's class with its clip, kind and volume fields; it has no behaviour.
 */
#include "Game/Presentation/SoundDefinition.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(SoundDefinition, GameAssembly, "", "SoundDefinition", corvane::kClassPublic,
                     CORVANE_FIELD(clip, corvane::kFieldPublic), CORVANE_FIELD(kind, corvane::kFieldPublic),
                     CORVANE_FIELD(volume, corvane::kFieldPublic))
