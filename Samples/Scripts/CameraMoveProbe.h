#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// A battle test's fixture and witness for the location camera's moves: a while after the battle
// starts it starts a stat modifier that adds `modifierValue` to the stat `modifierStat` for
// `modifierSeconds` (a critical chance above one makes every tap critical; a tap burst's stat starts
// the burst), and it logs "CameraMoveProbe: x y size" (the current location camera's position and
// half view height, to a thousandth) whenever they change.
class CameraMoveProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(CameraMoveProbe, KestrumEngine::CorvaneBehaviour)

    void LateUpdate();

    float startAfterSeconds = 0.0f;
    int32_t modifierStat = 0;
    float modifierValue = 0.0f;
    float modifierSeconds = 0.0f;
    float elapsed = 0.0f;
    bool started = false;
    corvane::String* shown = nullptr;

    // A modifier id no game data uses.
    static constexpr int32_t kProbeModifier = 9001;
};
}
