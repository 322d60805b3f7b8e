#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class CurrencyCounter;
class CurrencyOverviewPanel;
namespace KestrumEngine
{
class Sprite;
}

namespace Showcase
{
// The currency overview sample's fixture and witness: once the game runs it gives the catalogue its
// icons (the coin for Frost, the gem for the rest), the player 40 Embers of which 15 are spent and
// 9999 Frosts, and makes and shows the overview panel from its prefab. It logs the rows' amounts
// ("CurrencyOverviewProbe: rows Key text, ...") whenever they change, and the Frost counter's text
// once its roll has come to rest ("CurrencyOverviewProbe: counter T").
class CurrencyOverviewProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(CurrencyOverviewProbe, KestrumEngine::CorvaneBehaviour)

    void Update();

    CurrencyOverviewPanel* panelPrefab = nullptr;
    CurrencyCounter* counter = nullptr;
    KestrumEngine::Sprite* gemIcon = nullptr;
    KestrumEngine::Sprite* coinIcon = nullptr;
    CurrencyOverviewPanel* panel = nullptr;
    corvane::String* shownRows = nullptr;
    corvane::String* shownCounter = nullptr;

private:
    void Prepare();
    void LogRows();
    void LogCounter();
};
}
