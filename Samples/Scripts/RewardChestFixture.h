#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class RewardChestSet;

namespace Showcase
{
// The chest row sample's fixture and witness: on its first frame it hands the row three coin
// rewards of 100, 250 and 500, the last one special; once the fly-in is over it taps the row every
// `tapEvery` frames, `taps` times. It logs the slots whenever they change, as
// "ChestProbe: AMOUNT|closed AMOUNT|closed AMOUNT|closed" in slot order, the special one with a "*".
class RewardChestFixture : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RewardChestFixture, KestrumEngine::CorvaneBehaviour)

    void Update();
    void LateUpdate();

    RewardChestSet* row = nullptr;
    int32_t flyInFrames = 10;
    int32_t tapEvery = 10;
    int32_t taps = 2;
    // The shuffle's seed, so that the sample always deals the rewards alike.
    int32_t seed = 3;
    int32_t frame = 0;
    corvane::String* lastLine = nullptr;
};
}
