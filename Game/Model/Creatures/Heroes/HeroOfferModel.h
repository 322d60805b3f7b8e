#pragma once

#include "Game/Base/SaveData/PersistedFields.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericDictionary.h"

class HeroState;
class RandomPickRow;

// What carries out one bonus effect of the hero offer: its effect id, a preview of what it will
// give, its activation and its text. A handler declares the interface among its class's pieces.
struct OfferEffectHandler
{
    CORVANE_INTERFACE(OfferEffectHandler)
};

// The pair of heroes on offer, each with a bonus effect.
class HeroOffer : public corvane::Object
{
    CORVANE_CLASS(HeroOffer, corvane::Object)

    corvane::String* first = nullptr;
    corvane::String* second = nullptr;
    bool firstAvailable = false;
    bool secondAvailable = false;
    // The pair was built from the stored second hero.
    bool fromStored = false;
    int32_t firstEffect = 0;
    int32_t secondEffect = 0;
};

// What an acceptance tells its listeners.
class HeroOfferAccepted : public corvane::Object
{
    CORVANE_CLASS(HeroOfferAccepted, corvane::Object)

    HeroState* hero = nullptr;
    bool first = false;
    int32_t effect = 0;
    bool activeBoosted = false;
    bool boostValue = false;
};

// Takes the acceptance.
class HeroOfferAcceptedEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(HeroOfferAcceptedEvent, System::MulticastDelegate)
    void Invoke(HeroOfferAccepted* accepted);
};

// Takes nothing: a new pair is on offer.
class HeroOfferChanged : public System::MulticastDelegate
{
    CORVANE_CLASS(HeroOfferChanged, System::MulticastDelegate)
    void Invoke();
};

// Offers two of the player's own heroes, each with a random bonus effect of the random-pick table;
// accepting one activates its effect for that hero for the effect's duration and moves the offer on
// to the next hero. A refresh timer decides when a new pair is rolled; both it and the active
// effect count down with the game's ticks (never while gameplay is locked) and by the time the game
// was away. Heroes of the running game's roster are eligible when owned and not the active hero of
// their kind.
class HeroOfferModel : public FeatureModel
{
    CORVANE_CLASS(HeroOfferModel, FeatureModel)

public:
    using HandlerTable = System::Collections::Generic::Dictionary<int32_t, corvane::Object*>;
    // The model's start in a running game stays callable beside the offer's own activation below.
    using FeatureModel::Activate;

    void Write() override;
    // The stored model with the away time taken off its refresh timer; a stored effect name the
    // table does not know is effect 0. Handlers registered before are dropped.
    void Load() override;
    void Delete() override;
    void Reset() override { Clear(); }
    void Tick(float seconds);
    void OnPauseChanged(bool focus, double seconds);

    // Everything back to its start: no hero, no effect, the full refresh time.
    void ResetState();
    // A handler of an id already registered is a warning and is not registered.
    void RegisterHandler(corvane::Object* handler);
    HeroOffer* GetOffer();
    void AcceptFirst();
    void AcceptSecond();
    // A random eligible hero starts a new pair at once, with new effects.
    void Reroll();
    void SetNextHero(corvane::String* id);
    void SkipToNextHero() { SetNextHero(NextEligible(nextHero)); }
    void SetStoredSecond(corvane::String* id);
    void ForceRefresh();
    bool IsRefreshDue() { return refreshTimer <= 0.0f; }
    // Once per offer: the bonuses double and the effects are previewed again. False the second time.
    bool SetBoosted(bool value);
    bool get_IsBoosted() { return boosted; }
    bool IsEffectActive() { return activeRemaining > 0.0f; }
    float get_ActiveRemaining() { return activeRemaining > 0.0f ? activeRemaining : 0.0f; }
    RandomPickRow* GetActiveEffect();
    corvane::String* GetEffectText(int32_t effect, bool boosted);
    // Deleted and saved.
    void Clear();

    bool IsEligible(corvane::String* id);
    // The first eligible hero after the id in the hero enumeration's order, wrapping round; empty
    // when none is.
    corvane::String* NextEligible(corvane::String* id);
    corvane::String* RandomEligible();
    // Two eligible heroes are of the same kind.
    bool HasSharedGroup();

    static auto PersistedFields()
    {
        return std::tuple{Persist("nextHero", &HeroOfferModel::nextHero),
                          Persist("refreshTimer", &HeroOfferModel::refreshTimer),
                          Persist("storedSecond", &HeroOfferModel::storedSecond),
                          Persist("activeHero", &HeroOfferModel::activeHero),
                          Persist("activeRemaining", &HeroOfferModel::activeRemaining),
                          Persist("activeEffectName", &HeroOfferModel::activeEffectName),
                          Persist("activeBoosted", &HeroOfferModel::activeBoosted)};
    }

    static constexpr char kStoreKey[] = "heroOffer";
    static constexpr char kDuplicateHandler[] = "A hero offer effect has a handler already: ";

    static inline HeroOfferAcceptedEvent* Accepted = nullptr;
    static inline HeroOfferChanged* OfferChanged = nullptr;

    corvane::String* nextHero = nullptr;
    float refreshTimer = 0.0f;
    corvane::String* storedSecond = nullptr;
    corvane::String* activeHero = nullptr;
    float activeRemaining = 0.0f;
    corvane::String* activeEffectName = nullptr;
    bool activeBoosted = false;
    HeroOffer* offer = nullptr;
    bool offerComputed = false;
    bool offerRolled = false;
    bool boosted = false;
    bool boostValue = false;
    HandlerTable* handlers = nullptr;
    int32_t activeEffect = 0;

private:
    void ComputeOffer();
    void RollEffects(HeroOffer* pair);
    void PreviewEffects(HeroOffer* pair);
    corvane::String* AfterAccept(HeroOffer* pair);
    bool Accept(corvane::String* hero, corvane::String* after, int32_t effect, bool first);
    void Activate(corvane::String* hero, corvane::String* after, int32_t effect);
    corvane::Object* HandlerOf(int32_t effect);
};
