/*
 * Registers AudioListener as a public sealed class that adds no members to Behaviour.
 */
#include "ScriptAPI/Audio/AudioListener.h"

#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
CORVANE_DEFINE_CLASS(AudioListener, KestrumEngineAssembly, "KestrumEngine", "AudioListener",
                     corvane::kClassPublic | corvane::kClassSealed)
}
