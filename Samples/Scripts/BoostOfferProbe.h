#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// The boost offer sample's witness: on its first frame it takes the player past stage 11 and ends
// the first cooldown, so the offer is ready, and opens the offer screen as the entry button does.
// It logs "BoostOfferProbe: screen open" and "BoostOfferProbe: screen closed" as the screen comes
// and goes.
class BoostOfferProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BoostOfferProbe, KestrumEngine::CorvaneBehaviour)

    void Update();

    bool started = false;
    bool seenOpen = false;
    bool seenClosed = false;

    static constexpr int32_t kHighestStage = 12;
};
}
