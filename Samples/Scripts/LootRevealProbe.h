#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class ChestReward;

namespace Showcase
{
// The loot reveal sample's chest and witness: at start it fills a chest with one gem reward (the
// amount and tier given) and opens the loot reveal screen for it; once the screen is up it plays
// the chest (the sample's screen has no animation to do it) and logs "LootRevealProbe: screen
// open", then "LootRevealProbe: reward revealed" when the chest shows its reward.
class LootRevealProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(LootRevealProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
    void Update();

    int32_t amount = 1;
    int32_t tier = 1;
    ChestReward* chest = nullptr;
    bool seenOpen = false;
    bool seenReward = false;
};
}
