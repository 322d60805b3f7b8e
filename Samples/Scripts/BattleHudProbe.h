#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Text;

namespace Showcase
{
// A battle test's fixture and witness: a while after the battle starts it credits coins to the
// running game's wallet (as a defeated enemy's drops would), and it logs what the battle's HUD
// shows whenever that changes, as
// "BattleHudProbe: coins TEXT, wallet C, stage TEXT of TEXT, tap level L".
class BattleHudProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BattleHudProbe, KestrumEngine::CorvaneBehaviour)

    void Update();
    void LateUpdate();

    double coins = 0.0;
    float creditAfterSeconds = 0.0f;
    ::Text* coinLabel = nullptr;
    ::Text* stageText = nullptr;
    ::Text* targetText = nullptr;
    float elapsed = 0.0f;
    bool credited = false;
    corvane::String* lastLine = nullptr;
};
}
