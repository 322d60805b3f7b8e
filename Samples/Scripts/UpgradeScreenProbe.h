#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
}

namespace Showcase
{
// Once the session's progress runs: a hero of each of the first two kinds has a level and the third
// kind has none, the first two upgrade items are owned with coins for the first one's price only,
// and the slots have been introduced. Then, whenever what it sees changes, it logs one line
// "UpgradeScreenProbe: open O, page P, tabs U/B U/B U/B U/B, button badge B" (each tab unlocked and
// its badge lit, 1 or 0; page -1 while the screen is not open).
class UpgradeScreenProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(UpgradeScreenProbe, KestrumEngine::CorvaneBehaviour)

    void Update();

    static constexpr double kCoins = 150.0;

    KestrumEngine::GameObject* buttonBadge = nullptr;
    bool prepared = false;
    corvane::String* lastLine = nullptr;

private:
    void Prepare();
};
}
