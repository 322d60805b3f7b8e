#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class SoundDefinition;
namespace KestrumEngine
{
class Object;
}

namespace Showcase
{
// A button's click sound through the game's sound service: at start it makes the service and an
// effect definition of its clip; each Play (a button's stored listener) plays it and logs
// "ClickSound: played N".
class ClickSound : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ClickSound, KestrumEngine::CorvaneBehaviour)

    void Start();
    void Play();

    KestrumEngine::Object* clip = nullptr;
    SoundDefinition* definition = nullptr;
    int32_t plays = 0;
};
}
