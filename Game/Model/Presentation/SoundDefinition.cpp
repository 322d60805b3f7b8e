/*
 * Registers SoundDefinition as a public class of the game assembly, with its ten data fields and
 * no methods.
 */
#include "Game/Model/Presentation/SoundDefinition.h"

#include "Game/Base/GameAssembly.h"

// The channel constants are not in the table; a new data field has to be added here as well as in
// the class.
CORVANE_DEFINE_CLASS(SoundDefinition, GameAssembly, "", "SoundDefinition", corvane::kClassPublic,
                     CORVANE_FIELD(clip, corvane::kFieldPublic), CORVANE_FIELD(channel, corvane::kFieldPublic),
                     CORVANE_FIELD(volume, corvane::kFieldPublic), CORVANE_FIELD(oncePerFrame, corvane::kFieldPublic),
                     CORVANE_FIELD(pitch, corvane::kFieldPublic), CORVANE_FIELD(pitchSpread, corvane::kFieldPublic),
                     CORVANE_FIELD(singleInstance, corvane::kFieldPublic), CORVANE_FIELD(loop, corvane::kFieldPublic),
                     CORVANE_FIELD(priority, corvane::kFieldPublic), CORVANE_FIELD(restart, corvane::kFieldPublic))
