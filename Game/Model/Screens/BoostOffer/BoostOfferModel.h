#pragma once

#include "Game/Base/SaveData/PersistedFields.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/TimeSpan.h"

class BoostOfferStateMachine;
class BoostOption;
class RandomPickRow;
class RandomPickTable;
namespace System
{
class Action;
}

// What a choice tells its listeners.
class BoostChosenArgs : public corvane::Object
{
    CORVANE_CLASS(BoostChosenArgs, corvane::Object)

    static BoostChosenArgs* New(int32_t id, bool activeDoubled, bool doubledByAd);
    int32_t chosenId = 0;
    bool activeDoubled = false;
    bool doubledByAd = false;
};

// Takes the choice.
class BoostChosenHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(BoostChosenHandler, System::MulticastDelegate)
    void Invoke(BoostChosenArgs* args);
};

// The stored part of the offer: only whether it was doubled; every run starts a new first cooldown.
class BoostOfferSaveData : public corvane::Object
{
    CORVANE_CLASS(BoostOfferSaveData, corvane::Object)

    static BoostOfferSaveData* New(bool doubled);
    static auto PersistedFields() { return std::tuple{Persist("doubled", &BoostOfferSaveData::doubled)}; }
    bool doubled = false;
};

// The recurring boost offer: after a cooldown the player is offered two rows of the boost table
// (drawn by weight, never two of one stat) and picks one. A plain row multiplies its stat for the
// row's duration; a row with an option grants an instant reward. Before picking, the offer may be
// doubled once. The offer is shown only to players past stage 11.
class BoostOfferModel : public FeatureModel
{
    CORVANE_CLASS(BoostOfferModel, FeatureModel)

public:
    using OptionTable = System::Collections::Generic::Dictionary<int32_t, BoostOption*>;

    static BoostOfferModel* New(KeyValueStore* store, bool passive);

    void Write() override;
    // The stored doubled flag (none: not doubled), with a new first cooldown.
    void Load() override;
    void Delete() override;
    void Reset() override { ResetWith(nullptr); }
    void ResetWith(BoostOfferSaveData* record);
    // Restarts the first cooldown and, in a running game, refreshes the choices when offline
    // earnings come in (their reward depends on the progress).
    void Initialise() override;
    void Release() override;
    void Tick(float seconds);

    bool get_MeetsStageRequirement();
    bool get_IsReady();
    int32_t get_ChoiceA();
    int32_t get_ChoiceB();
    bool get_ChoicesDiffer();
    void RefreshChoices();
    void PrepareOption(int32_t id);
    // Only while ready: activates the row, grants its option, saves and raises BoostChosen.
    bool Choose(int32_t id);
    // Once per offer; false, and nothing changes, the second time.
    bool SetDoubled(bool byAd);
    bool get_IsDoubled() { return doubled; }
    bool get_DoubledByAd() { return doubledByAd; }
    bool get_ActiveDoubled() { return activeDoubled; }
    int32_t get_ActiveRowId() { return activeRowId; }
    bool get_IsActive();
    float get_ActiveRemaining();
    System::TimeSpan get_CooldownRemaining();
    // The active row while a boost is active; null otherwise.
    RandomPickRow* GetActiveRow();
    // The factor the active boost gives the stat: its row's value (twice on a doubled offer) when
    // the row boosts that stat, else 1.
    float GetStatFactor(int32_t statId);
    corvane::String* Describe(int32_t id, bool doubled, int32_t textSize);
    void FinishCooldown();
    void RestartOffer();
    BoostOfferStateMachine* get_Machine() { return machine; }
    OptionTable* get_Options() { return options; }

    static RandomPickTable* GetBoostTable();
    static RandomPickRow* FindRow(int32_t id);

    static constexpr char kFeatureKey[] = "BoostOffer";
    static constexpr int32_t kStageRequirement = 11;
    static constexpr char kDuplicateOption[] = "A boost option is listed twice; the first is kept: ";

    static inline BoostChosenHandler* BoostChosen = nullptr;
    static inline System::Action* BoostEnded = nullptr;
    static inline System::Action* OfferReady = nullptr;
    static inline System::Action* OfferRestarted = nullptr;

    BoostOfferStateMachine* machine = nullptr;
    int32_t choiceA = 0;
    int32_t choiceB = 0;
    bool choicesValid = false;
    int32_t activeRowId = 0;
    float activeDuration = 0.0f;
    bool doubled = false;
    bool doubledByAd = false;
    OptionTable* options = nullptr;
    bool subscribed = false;
    bool activeDoubled = false;
    System::MulticastDelegate* earningsHandler = nullptr;
    System::MulticastDelegate* readyHandler = nullptr;

private:
    BoostOfferStateMachine* Machine();
    void BuildOptions();
    void EnsureChoices();
    void ApplyChoice(int32_t id);
    void OnMachineReady();
    BoostOption* OptionOf(int32_t id);
    PlayerProgress* Owner();
};
