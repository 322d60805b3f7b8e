/*
 * Exposes a clip's length to scripts through a table with a single entry; GetLength finds the
 * native clip behind the wrapper and asks it.
 */
#include "Bindings/NativeFamilies.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"

// The script API's AudioClip: its length in seconds.
namespace
{
float GetLength(ScriptingObjectPtr self)
{
    return RequireNativeObject<AudioClip>(self)->GetLength();
}

const InternalCallEntry kAudioClipNatives[] = {
    {"KestrumEngine.AudioClip::get_length", reinterpret_cast<const void*>(&GetLength)},
};
}

InternalCallFamily GetAudioClipNatives()
{
    return MakeInternalCallFamily(kAudioClipNatives);
}
