#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// The levelled entry sample's witness: once the game runs it takes the player to stage 20, gives
// 500 of the entries' currency, takes the first entry, buys its second level and opens the entry's
// screen. It logs "LevelledEntryProbe: open at level <n>".
class LevelledEntryProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(LevelledEntryProbe, KestrumEngine::CorvaneBehaviour)

    void Update();

    bool opened = false;

    static constexpr int32_t kHighestStage = 20;
    static constexpr double kGift = 500.0;
};
}
