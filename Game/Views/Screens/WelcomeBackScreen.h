#pragma once

#include "Game/Views/Screens/SceneScreen.h"
#include "Platform/Corvane/IteratorBlock.h"

class AdResultCallback;
class Button;
class CoinEffectCounter;
class CoinType;
class SoundTrigger;
class Slider;
class Text;
namespace KestrumEngine
{
namespace UI
{
class Image;
}
class AnimationCurve;
class GameObject;
class Transform;
}
namespace System
{
class Action;
class MulticastDelegate;
}

// Greets a player who comes back with the coins the heroes earned meanwhile: how long the game was
// away (against the longest absence that pays), the amount with its time bonus counting up, a bar of
// the away time against that cap, a button that doubles the offer by a rewarded video (a few a day;
// only a video watched to the end doubles) and a button that collects the offer into the wallet and
// closes. The back request cannot dismiss it. Without an offer it closes at once with false.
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
    void UpdateStatBonus();
    void UpdateButtons();
    // The collect button's handler.
    void Collect();
    void Close(bool collect);
    corvane::Enumerator CollectSequence();
    // The coins flying off and the collect sound.
    void PlayCollectEffects();
    // The advertisement button's handler, and the answer of the video it asked for.
    void WatchAd();
    static void OnAdFinished(int32_t result);
    void HandleAdResult(int32_t result);
    static bool IsRewarded(int32_t result);
    void Double();
    // The count-ups the screen's clips start; each ends on its exact amount.
    void CountUpWithinCap(float duration);
    void CountUpOverCap(float duration);
    void CountUpBonus(float duration);
    corvane::Enumerator CountUpWithinCapRoutine(float duration);
    corvane::Enumerator CountUpOverCapRoutine(float duration);
    corvane::Enumerator CountUp(float duration, double from, double to);
    // The count-up curve at t in [0, 1]; without a curve (or keys) the count is linear.
    float Eased(float t);
    void SetBar(double value);
    void ShowRemainingDuration(double seconds);
    static corvane::String* get_AdPlacement();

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
    static constexpr char kAdPlacement[] = "welcomeBackDouble";
    static constexpr float kDoubleCountSeconds = 1.0f;
    // The captions of the advertisement button: a video to watch (or the offer doubled), no video
    // now, none left today; the remaining-count texts.
    static constexpr char kAdWatchKey[] = "welcomeBack.ad.watch";
    static constexpr char kAdUnavailableKey[] = "welcomeBack.ad.unavailable";
    static constexpr char kAdLimitKey[] = "welcomeBack.ad.limit";
    static constexpr char kAdLeftKey[] = "welcomeBack.ad.left";
    static constexpr char kAdNoneLeftKey[] = "welcomeBack.ad.none";
    static constexpr char kStatBonusKey[] = "welcomeBack.statBonus";
    static constexpr char kCapKey[] = "welcomeBack.cap";
    static constexpr char kWithinCapParameter[] = "WithinCap";
    static constexpr char kStatBonusParameter[] = "HasStatBonus";
    static constexpr char kCountUpTrigger[] = "CountUp";

    // The one callback of every video request (the answer may come after the screen is gone).
    static inline AdResultCallback* adCallback = nullptr;

    ::Text* durationLabel = nullptr;
    ::Text* amountLabel = nullptr;
    ::Text* timeBonusLabel = nullptr;
    ::Text* purchaseBonusLabel = nullptr;
    KestrumEngine::UI::Image* coinIcon = nullptr;
    Button* collectButton = nullptr;
    Button* doubleButton = nullptr;
    Button* adButton = nullptr;
    KestrumEngine::GameObject* notDoubledGroup = nullptr;
    KestrumEngine::GameObject* doubledGroup = nullptr;
    ::Text* adButtonCaption = nullptr;
    ::Text* adAllowanceLabel = nullptr;
    Slider* fillBar = nullptr;
    KestrumEngine::AnimationCurve* countUpCurve = nullptr;
    KestrumEngine::GameObject* coinBurstPrefab = nullptr;
    SoundTrigger* collectSounds = nullptr;
    KestrumEngine::GameObject* doubleEffectPrefab = nullptr;
    KestrumEngine::Transform* doubleEffectParent = nullptr;
    ::Text* statBonusLabel = nullptr;
    ::Text* capLabel = nullptr;
    KestrumEngine::GameObject* capNotice = nullptr;
    CoinEffectCounter* coinCounter = nullptr;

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
    corvane::String* captionKey = nullptr;
    bool closing = false;
    System::MulticastDelegate* readyHandler = nullptr;
};
