#pragma once

#include "Game/Views/TapLoop/NumberCounter.h"

class CoinType;
namespace KestrumEngine::UI
{
class Image;
}
namespace System
{
class Action;
}

// The coin total in the units of the current coin type, with that coin's icon: a number counter
// over the wallet's coins that follows the coin type at once whenever the coins' unit changes or
// the progress is reset, without waiting for the amount to change.
class CoinCounter : public NumberCounter
{
    CORVANE_CLASS(CoinCounter, NumberCounter)

public:
    void OnEnable();
    void OnDisable();
    // Takes the current coin type and its sprite, then shows the final state at once.
    void RefreshIcon();
    // Before the game runs, nothing; on its first frame with a running game, the coin type first.
    void Tick() override;
    corvane::String* GetText() override;

    KestrumEngine::UI::Image* icon = nullptr;
    CoinType* coinType = nullptr;

protected:
    // The coin type's units, capped at its last unit.
    corvane::String* FormatValue(double value) override;

private:
    System::Action* iconHandler = nullptr;
};
