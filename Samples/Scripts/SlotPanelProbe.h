#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
}

namespace Showcase
{
// Once the session's progress runs: the player stands past stage 25, holds three slots with the
// first entry in one of them and some of the second currency; then the slot panel is shown (its
// enable builds it) and logs "SlotPanelProbe: shown".
class SlotPanelProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SlotPanelProbe, KestrumEngine::CorvaneBehaviour)

    void Update();

    static constexpr int32_t kHighestStage = 25;
    static constexpr int32_t kSlots = 3;
    static constexpr double kGift = 700.0;

    KestrumEngine::GameObject* panel = nullptr;
    bool shown = false;
};
}
