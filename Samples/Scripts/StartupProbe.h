#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// The start-up sample's witness: once the scene has woken it logs "StartupProbe: " and what the
// game's start-up left behind (the default stores, the start-up component's readings).
class StartupProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(StartupProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
};
}
