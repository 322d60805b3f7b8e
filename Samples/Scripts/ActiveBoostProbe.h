#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// A battle fixture that starts a boost of the offer: from the player's frame of its number on, with a
// running game, it takes the player past the offer's stage and ends the first cooldown, so the offer
// is ready, and then (unless it only readies the offer) picks the offered boost that runs for a time
// (not an instant reward), as the offer screen's card would. It logs "ActiveBoostProbe: offer ready"
// and "ActiveBoostProbe: boost <id> active" once the boost runs.
class ActiveBoostProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ActiveBoostProbe, KestrumEngine::CorvaneBehaviour)

    void Update();

    int32_t pickOnFrame = 0;
    bool onlyReady = false;
    bool started = false;

    static constexpr int32_t kHighestStage = 12;
};
}
