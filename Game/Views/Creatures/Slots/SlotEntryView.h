#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class KitTweener;
class LevelledEntry;
class LevelledEntriesModel;
class Text;
namespace KestrumEngine
{
class Behaviour;
class GameObject;
namespace UI
{
class Image;
}
}
namespace System
{
class MulticastDelegate;
}

// The objects shown in one state of an entry view.
class SlotStateGroup : public corvane::Object
{
    CORVANE_CLASS(SlotStateGroup, corvane::Object)
    corvane::Array<KestrumEngine::GameObject*>* objects = nullptr;
};

// How an entry stands for the slot views.
enum class SlotEntryState : int32_t
{
    Locked = 0,         // not taken, and the player's stage has not passed the entry's
    Available = 1,      // regular, not taken
    Taken = 2,          // regular, in a slot
    Choosable = 3,      // regular, not taken, while a free slot waits for an entry
    OfferAvailable = 4, // offer, not bought
    OfferTaken = 5,     // offer, bought
    OfferWhileChoosing = 6,
};

// One levelled entry in the slot panel: icon, name, level, bonus, requirement and the price of its
// one action, with a state that decides what a tap does.
class SlotEntryView : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SlotEntryView, KestrumEngine::CorvaneBehaviour)

public:
    void Awake();
    void OnEnable();
    void OnDisable();
    void Setup(LevelledEntry* value);
    void Refresh() { Setup(entry); }
    void OnEntryChanged(LevelledEntry*) { Refresh(); }
    void SetState(int32_t index);
    void UpdatePrice();
    void ApplyChoosing(bool choosing) { SetState(GetState(entry, choosing)); }
    void OnClicked();
    static int32_t GetState(LevelledEntry* entry, bool choosing);
    // The running progress's model.
    static LevelledEntriesModel* Model();

    static constexpr char kTakenActionKey[] = "slots.action.upgrade";
    static constexpr char kFreeActionKey[] = "slots.action.take";
    static constexpr char kRequirementKey[] = "slots.requirement";
    static constexpr char kPriceFormat[] = "0.#";
    static constexpr char kOfferRoute[] = "shop";
    static constexpr char kOfferRouteSegment[] = "offer";

    corvane::Array<SlotStateGroup*>* stateGroups = nullptr;
    ::Text* nameText = nullptr;
    ::Text* levelText = nullptr;
    ::Text* bonusText = nullptr;
    KestrumEngine::Behaviour* tapTarget = nullptr;
    ::Text* actionLabel = nullptr;
    ::Text* priceText = nullptr;
    KestrumEngine::UI::Image* icon = nullptr;
    ::Text* requirementText = nullptr;
    KitTweener* wiggle = nullptr;
    KestrumEngine::GameObject* canUpgradeObject = nullptr;
    KestrumEngine::GameObject* cannotUpgradeObject = nullptr;
    KestrumEngine::Color unaffordableColour{1.0f, 0.3f, 0.3f, 1.0f};
    LevelledEntry* entry = nullptr;
    int32_t state = 0;
    KestrumEngine::Color affordableColour{1.0f, 1.0f, 1.0f, 1.0f};

private:
    System::MulticastDelegate* levelledHandler = nullptr;
    System::MulticastDelegate* resetHandler = nullptr;
};
