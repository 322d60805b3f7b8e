#pragma once

#include "ScriptAPI/Objects/Component.h"

namespace KestrumEngine
{
// The twin of an audio listener: what the scene hears is what reaches it. Script code finds,
// adds and switches it as a behaviour.
class AudioListener : public Behaviour
{
    CORVANE_CLASS(AudioListener, Behaviour)
};
}
