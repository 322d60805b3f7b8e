#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Text;
namespace KestrumEngine::UI
{
class Image;
}
namespace System
{
class Action;
}

// A label of a coin amount in the right denomination, with that coin's icon. It follows the coin
// unit: every coin refresh and every progress reset rewrite it.
class CoinAmountView : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(CoinAmountView, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable();
    void OnDisable();
    // Shows x; the same amount again is skipped unless forced or not yet written since enabling.
    void SetAmount(bool force, double x);
    // Rewrites the shown amount (coin refreshes and progress resets call it).
    void Refresh();

    // The text shown for no coins.
    static constexpr char kNoCoinsKey[] = "coins_none";

    ::Text* label = nullptr;
    KestrumEngine::UI::Image* icon = nullptr;
    // Shows the denomination the amount itself has reached, not only the wallet's.
    bool autoTier = false;
    double shownAmount = 0.0;
    bool dirty = false;

private:
    System::Action* refreshHandler = nullptr;
};
