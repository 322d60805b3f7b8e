#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// The record reward and reset offer samples' fixture and witness. At start it puts the player where
// its screen is due and opens it: for the record screen (screen 0) a record notice pending, for the
// reset offer (screen 1) stage 33 with a full run of 12:34 recorded. It logs
// "EndOfContentProbe: screen open" once the screen is up, "EndOfContentProbe: coins <n>" and
// "EndOfContentProbe: reset currency <n>" when those balances change, and
// "EndOfContentProbe: screen closed" once it is gone.
class EndOfContentProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(EndOfContentProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
    void Update();

    static constexpr int32_t kRecordScreen = 0;
    static constexpr int32_t kResetOffer = 1;

    int32_t screen = kRecordScreen;
    bool seenOpen = false;
    bool seenClosed = false;
    double lastCoins = 0.0;
    double lastResetCurrency = 0.0;
};
}
