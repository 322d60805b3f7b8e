#pragma once

#include "Game/Screens/SceneScreen.h"
#include "Platform/Corvane/IteratorBlock.h"

class Button;
class CoinType;
class EarningsCollectedHandler;
class Slider;
class Text;
namespace System
{
class Action;
class MulticastDelegate;
}

// Greets a player who comes back with the coins the heroes earned meanwhile: how long the game was
// away (against the longest absence that pays), the amount with its time bonus, a bar of the away
// time against that cap and a button that collects the offer into the wallet and closes. The back
// request cannot dismiss it. Without an offer it closes at once with false.
class WelcomeBackScreen : public SceneScreen
{
    CORVANE_CLASS(WelcomeBackScreen, SceneScreen)

public:
    static void Open(ScreenArgs* args);
    static bool IsShowing();
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }

    void OnBack() override {}
    bool KeepsOwnCamera() override { return true; }
    void OnShown() override { Setup(); }
    void OnStart() override;
    void OnClosed() override;
    void OnDestroy() override;

    void Setup();
    void Refresh();
    void StartAnimation();
    void UpdateAmounts();
    void UpdateDuration();
    // The collect button's handler.
    void Collect();
    void Close(bool collect);
    corvane::Enumerator CollectSequence();

    static constexpr char kSceneName[] = "WelcomeBackScreen";
    // The design value of the longest absence that pays, in seconds, and the stat that lengthens it.
    static constexpr int32_t kAwayCapRow = 44;
    static constexpr int32_t kAwayCapStat = 44;
    // The stat the offer was multiplied by; the base amount is the offer without it.
    static constexpr int32_t kOfferMultiplierStat = 38;
    static constexpr double kSmallestBarFill = 0.1;
    static constexpr float kCloseDelaySeconds = 0.5f;
    static constexpr int32_t kDurationUnits = 2;
    static constexpr char kCollectedLogBefore[] = "Welcome back: collected ";
    static constexpr char kCollectedLogAfter[] = " coins";

    static inline System::Action* Closed = nullptr;
    static inline EarningsCollectedHandler* EarningsCollected = nullptr;

    ::Text* durationLabel = nullptr;
    ::Text* amountLabel = nullptr;
    ::Text* timeBonusLabel = nullptr;
    ::Text* purchaseBonusLabel = nullptr;
    Button* collectButton = nullptr;
    Slider* fillBar = nullptr;

    CoinType* coinType = nullptr;
    double baseAmount = 0.0;
    double amount = 0.0;
    double shownAmount = 0.0;
    bool hasTimeBonus = false;
    double timeBonus = 0.0;
    bool hasPurchaseBonus = false;
    double purchaseBonus = 0.0;
    double awaySeconds = 0.0;
    double maxAwaySeconds = 0.0;
    bool closing = false;
    System::MulticastDelegate* readyHandler = nullptr;
};
