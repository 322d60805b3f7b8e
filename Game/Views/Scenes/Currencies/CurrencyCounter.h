#pragma once

#include "Game/Views/TapLoop/NumberCounter.h"

#include <limits>

class CurrencyAnnouncement;
class CurrencyDefinition;
namespace KestrumEngine
{
class Transform;
}
namespace System
{
class MulticastDelegate;
}

// The rolling number of one secondary currency's balance: changes roll along the counter's curve
// from the value shown at that moment; from shortThreshold on the number is shown short with its
// unit suffix, and with the cap enabled no more than the cap is shown. The first balance the
// player gets of the currency shows the announcement naming it, at the anchor.
class CurrencyCounter : public NumberCounter
{
    CORVANE_CLASS(CurrencyCounter, NumberCounter)

public:
    // The balance of the currency in the running game (0 while no game runs).
    double GetTarget() override;
    corvane::String* GetText() override;
    void ResetValue();
    void Tick() override;
    void Refresh() override;
    // The balance at once, the roll done.
    void Snap() { Refresh(); }
    void OnEnable();
    void OnDisable();
    // Only a balance of this currency that is new; nothing without a prefab.
    void OnBalanceAdded(CurrencyDefinition* definition, bool isNew, double amount);

    static constexpr char kPlainFormat[] = "0";
    static constexpr char kShortFormat[] = "0.##";
    static constexpr char kCappedFormat[] = "{0}+";

    int32_t currencyId = 0;
    bool useShortFormat = true;
    double shortThreshold = 10000.0;
    bool capEnabled = false;
    double cap = std::numeric_limits<double>::max();
    double current = 0.0;
    double from = 0.0;
    double to = 0.0;
    float elapsedSeconds = 0.0f;
    float durationSeconds = 0.0f;
    double lastShown = -1.0;
    corvane::String* text = nullptr;
    CurrencyAnnouncement* announcementPrefab = nullptr;
    // Where the announcement shows, in the world; the counter itself without one.
    KestrumEngine::Transform* announcementAnchor = nullptr;
    System::MulticastDelegate* addedHandler = nullptr;
};
