#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class CurrencyBar;
namespace KestrumEngine
{
class Sprite;
}

namespace Showcase
{
// The currency bar sample's fixture and witness: once the game runs it gives the sample's currencies
// their icons and the player 3 Embers and 1 Frost, makes the bar from its prefab, and ten frames
// later adds 12 Glows. It logs the bar's items ("CurrencyBarProbe: items Key amount|-, ...", "-"
// for an item without its amount) whenever they change, and what the info popup names
// ("CurrencyBarProbe: popup Header: Name") when it opens or changes.
class CurrencyBarProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(CurrencyBarProbe, KestrumEngine::CorvaneBehaviour)

    void Update();

    CurrencyBar* barPrefab = nullptr;
    KestrumEngine::Sprite* gemIcon = nullptr;
    KestrumEngine::Sprite* coinIcon = nullptr;
    CurrencyBar* bar = nullptr;
    int32_t frames = 0;
    corvane::String* shownItems = nullptr;
    corvane::String* shownPopup = nullptr;

    static constexpr int32_t kGlowFrame = 10;

private:
    void LogItems();
    void LogPopup();
};
}
