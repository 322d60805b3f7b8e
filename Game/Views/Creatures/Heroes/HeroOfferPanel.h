#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class AdResultCallback;
class HeroOfferAccepted;
class HeroOfferCard;
class HeroOfferModel;
class Selectable;
class Text;
namespace KestrumEngine
{
class Animator;
class GameObject;
class Sprite;
}
namespace KestrumEngine::UI
{
class Image;
}
namespace System
{
class Action;
class MulticastDelegate;
}

// The in-game panel of the hero offer: the two offered heroes on their cards, taking one of them,
// the time left of the effect taken, doubling the offered bonuses once (for premium currency of
// kind 4 or a rewarded video) and rerolling the pair through the main animator's transition. While
// open it holds a gameplay lock, so the battle waits. A badge tells of a waiting offer while the
// panel is closed.
class HeroOfferPanel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(HeroOfferPanel, KestrumEngine::CorvaneBehaviour)

public:
    void Start() { Bind(); }
    void OnEnable() { Attach(); }
    void OnDisable() { Detach(); }
    void Update() { Tick(); }

    void Bind();
    void Attach();
    void Detach();
    void Tick();

    // Buttons and the main animator's events.
    void Open();
    void Close();
    void TakeFirst();
    void TakeSecond();
    void BuyBoost();
    void OnBoostBought(bool spent);
    void StartTransition();
    void ApplyReroll();
    void EndTransition();
    void WatchAd();

    void Refresh();
    void RefreshActiveEffect();
    void RefreshIcon();
    void SetBadge(bool value);
    void ApplyBoost(bool value);
    void ShowPrice();
    void RefreshAdButton();
    void OnOfferChanged();
    void OnOfferAccepted(HeroOfferAccepted* accepted);
    // The panel's answer to a video's result: the price and cards again unless the video never ran.
    void OnAdResultShown(int32_t code);
    // The video's result, also after the panel closed: the reward is claimed, input unlocked, and a
    // completed video boosts the offer once.
    static void OnAdResult(int32_t code);
    // Whether a result means the panel shows its price and cards again (not: no internet, no ad).
    static bool RefreshesAfter(int32_t code);
    bool get_IsOpen() { return open; }

    static constexpr float kRefreshInterval = 0.5f;
    static constexpr int32_t kPrice = 10;
    static constexpr int32_t kPriceKind = 4;
    static constexpr char kAdPlacement[] = "HeroOffer";
    static constexpr char kCardsParameter[] = "Cards";
    static constexpr char kTransitionTrigger[] = "Reroll";
    static constexpr char kBadgeParameter[] = "OfferWaiting";
    static constexpr char kPurchaseContext[] = "heroOffer";
    static constexpr char kPurchaseItem[] = "boost";
    static constexpr char kLockKey[] = "HeroOfferPanel";
    static constexpr char kCountdownSeparator[] = ":";
    // The reason the panel shows no card: no two heroes of one kind to offer yet, or the time until
    // the next pair.
    static constexpr char kHireFirstKey[] = "offer.hire_first";
    static constexpr char kNextPairKey[] = "offer.next_pair";

    static inline float refreshInterval = kRefreshInterval;
    static inline AdResultCallback* AdResultShown = nullptr;
    static inline System::Action* BadgeShown = nullptr;
    static inline System::Action* Opened = nullptr;
    static inline int32_t transitionHash = 0;
    static inline int32_t cardsHash = 0;
    static inline AdResultCallback* adCallback = nullptr;

    KestrumEngine::Animator* animator = nullptr;
    KestrumEngine::Animator* badgeAnimator = nullptr;
    KestrumEngine::GameObject* activeRoot = nullptr;
    ::Text* activeTimeLabel = nullptr;
    HeroOfferCard* firstCard = nullptr;
    KestrumEngine::GameObject* firstFollower = nullptr;
    HeroOfferCard* secondCard = nullptr;
    KestrumEngine::GameObject* secondFollower = nullptr;
    KestrumEngine::GameObject* boostedHidden = nullptr;
    Selectable* adButton = nullptr;
    ::Text* priceLabel = nullptr;
    KestrumEngine::GameObject* adCountdown = nullptr;
    ::Text* adCountdownLabel = nullptr;
    KestrumEngine::UI::Image* effectIcon = nullptr;
    KestrumEngine::Sprite* defaultIcon = nullptr;
    // Pressable while there are heroes to offer; the note says why no card shows.
    Selectable* newPairButton = nullptr;
    ::Text* noOfferLabel = nullptr;
    float refreshTimer = 0.0f;
    int32_t price = 0;
    bool badgeShown = false;
    bool open = false;
    bool transitionBusy = false;
    System::MulticastDelegate* changedHandler = nullptr;
    System::MulticastDelegate* acceptedHandler = nullptr;
    System::MulticastDelegate* resultHandler = nullptr;

private:
    static HeroOfferModel* Model();
    static bool HasModel();
    static corvane::String* Placement();
    // The animator's hashes, before its first use: a panel is enabled before it starts.
    static void ComputeHashes();
    void ReleaseLock();
    void SetCards(int32_t cards);
    // The cards shown by their count, the reason when none is, and the new-pair button.
    void ShowCards(int32_t cards);
    void HideFollowers();
    bool AdIsUsable();
    corvane::Enumerator AdCountdown();
};
