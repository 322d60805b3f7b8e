#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// For a person following a headless run of the game: every 60 frames one line of what a player of
// the battle would see, read from the game itself, as
// "Progress: frame F, stage S, enemy health H, coins C" (the health and coins as the game shows
// numbers, the coins the wallet holds in the form the HUD shows them). What the running game does
// not have at that moment (no session yet, no encounter) shows as "-". The object is kept across
// scene loads.
class BattleProgressLine : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BattleProgressLine, KestrumEngine::CorvaneBehaviour)

public:
    void Awake();
    void Update();

    static constexpr int32_t kFramesPerLine = 60;
    static constexpr char kMissing[] = "-";
};
}
