#pragma once

#include "Game/Views/Screens/SceneScreen.h"

class AdResultCallback;
class BoostChoiceCard;
class ScreenArgs;
class Selectable;
class Text;
namespace KestrumEngine
{
class Component;
class GameObject;
class Transform;
}
namespace System
{
class MulticastDelegate;
}

// The screen of the boost offer: the two choices on their cards, doubling the offer once by paying
// premium currency or by watching a rewarded video (within the daily allowance), and closing once a
// card is picked (true) or when the offer is not ready (false).
class BoostOfferScreen : public SceneScreen
{
    CORVANE_CLASS(BoostOfferScreen, SceneScreen)

public:
    static void Open(ScreenArgs* controller);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    // The open screen; null when none is open or it has been destroyed.
    static BoostOfferScreen* get_OpenInstance();

    void OnEnable();
    void OnDisable();
    void OnStart() override;
    void Update();

    void CloseIfNotReady();
    void OnCardChosen(BoostChoiceCard* card);
    void Refresh();
    void RefreshPurchase();
    void RefreshAdButton();
    void BuyDouble();
    void OnPurchaseResult(bool success);
    void WatchAd();
    void DoubleAndRefresh(bool byAd);
    void PlayDoubleEffect();
    void HandleAdResult(int32_t code);
    // The result of a video, also when the screen has closed meanwhile.
    static void OnAdFinished(int32_t code);
    // Whether a result code means the video was watched to the end.
    static bool IsRewarded(int32_t code);

    static constexpr char kSceneName[] = "BoostOfferScreen";
    static constexpr int32_t kPrice = 10;
    static constexpr int32_t kPremiumKind = 0;
    static constexpr char kPurchaseReason[] = "boostDouble";
    static constexpr char kDoubledParameter[] = "Doubled";
    static constexpr char kAdAvailableKey[] = "boost.ad.available";
    static constexpr char kAdLimitKey[] = "boost.ad.limit";
    static constexpr char kAdUnavailableKey[] = "boost.ad.unavailable";
    static constexpr char kViewsLeftKey[] = "boost.ad.left";
    static constexpr char kNoViewsLeftKey[] = "boost.ad.none";

    static inline BoostOfferScreen* openInstance = nullptr;
    static inline bool firstFrame = false;
    static inline AdResultCallback* adCallback = nullptr;

    BoostChoiceCard* cardA = nullptr;
    BoostChoiceCard* cardB = nullptr;
    KestrumEngine::GameObject* buyControl = nullptr;
    KestrumEngine::GameObject* doubledMark = nullptr;
    Selectable* adButton = nullptr;
    Text* adLabel = nullptr;
    Text* remainingCounter = nullptr;
    Text* priceText = nullptr;
    KestrumEngine::Component* adHint = nullptr;
    KestrumEngine::GameObject* doubleEffectPrefab = nullptr;
    KestrumEngine::Transform* effectParent = nullptr;
    int32_t price = kPrice;
    bool started = false;
    System::MulticastDelegate* cardHandler = nullptr;
    System::MulticastDelegate* restartHandler = nullptr;
};
