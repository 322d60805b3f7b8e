/*
 * Shows one levelled entry and turns a tap on it into the action that fits its state. Setup stores
 * the entry, fills the labels and passes the result of GetState to SetState, which switches the
 * object groups and then has UpdatePrice refresh cost and colours. OnClicked later acts on the
 * stored state instead of working it out again. While enabled, the view repeats Setup whenever the
 * model reports a levelled or reset entry.
 */
#include "Game/Views/Creatures/Slots/SlotEntryView.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Routes/RouteRegistry.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Game/Model/TapLoop/LevelledEntry.h"
#include "Game/Model/TapLoop/LevelledEntryTable.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Views/TapLoop/LevelledEntryScreen.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/NumberParsing.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/Component.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"
#include "WidgetKit/Tweens/KitTweener.h"

namespace
{
// Parts of the view are optional: each is tested here before use, so a layout may leave out a
// label, the icon or the tween.
bool IsSlotPartAlive(KestrumEngine::Object* object)
{
    return KestrumEngine::Object::op_Implicit(object);
}

void SetLabel(::Text* label, corvane::String* text)
{
    if (IsSlotPartAlive(label))
        label->set_text(text);
}

corvane::String* Localized(const char* key)
{
    return Localization::Get(corvane::String::New(key));
}
}

// Fetched through the running progress on each call and not kept, so the views hold no model of
// their own.
LevelledEntriesModel* SlotEntryView::Model()
{
    return Game::get_Progress()->get_LevelledEntries();
}

void SlotEntryView::Awake()
{
    // Has to be read before UpdatePrice first tints the label, or the unaffordable colour could be
    // remembered as the normal one. Without a label the field keeps its white default.
    if (IsSlotPartAlive(actionLabel))
        affordableColour = actionLabel->get_color();
}

void SlotEntryView::OnEnable()
{
    const corvane::Class& eventClass = corvane::ClassOf<LevelledEntryEvent>();
    // Both handlers lead to OnEntryChanged, which ignores the entry it is given, so a change to
    // one entry refreshes every enabled view. They are kept in fields because OnDisable has to
    // disconnect the same delegates.
    levelledHandler = EventSubscription::HandlerOf(eventClass, this, "OnEntryChanged", 1);
    resetHandler = EventSubscription::HandlerOf(eventClass, this, "OnEntryChanged", 1);
    EventSubscription::Connect(LevelledEntriesModel::EntryLevelled, levelledHandler);
    EventSubscription::Connect(LevelledEntriesModel::EntryReset, resetHandler);
}

void SlotEntryView::OnDisable()
{
    EventSubscription::Disconnect(LevelledEntriesModel::EntryLevelled, levelledHandler);
    EventSubscription::Disconnect(LevelledEntriesModel::EntryReset, resetHandler);
}

void SlotEntryView::Setup(LevelledEntry* value)
{
    entry = value;
    // Null is stored but the labels and state stay as they were; UpdatePrice and OnClicked then
    // return early for this view.
    if (entry == nullptr)
        return;
    SetLabel(nameText, entry->get_Name());
    if (IsSlotPartAlive(icon) && entry->definition != nullptr)
        icon->set_sprite(entry->definition->icon);
    SetLabel(levelText, entry->GetStatText());
    if (IsSlotPartAlive(bonusText))
    {
        // Only entries whose definition has a second stat show the bonus; the text is written
        // either way.
        ObjectActivation::SetActiveIfChanged(bonusText->get_gameObject(),
                                             entry->definition != nullptr && entry->definition->hasSecondStat);
        bonusText->set_text(entry->GetBonusText());
    }
    if (IsSlotPartAlive(requirementText) && entry->definition != nullptr)
    {
        StageRef* stage = StageRef::New(0, entry->definition->requiredStage);
        requirementText->set_text(stage->Format(Localized(kRequirementKey)));
    }
    // Setup works out the state as if no slot were being filled. During choosing mode the panel
    // has to call ApplyChoosing afterwards to get the choosing states.
    SetState(GetState(entry, false));
}

void SlotEntryView::SetState(int32_t index)
{
    state = index;
    if (stateGroups != nullptr)
    {
        // Everything is switched off before the wanted group is switched on, so an object listed
        // in several groups ends up visible if the wanted group contains it.
        for (SlotStateGroup* group : *stateGroups)
            if (group != nullptr && group->objects != nullptr)
                for (KestrumEngine::GameObject* shown : *group->objects)
                    if (IsSlotPartAlive(shown))
                        shown->SetActive(false);
        // The state's number is the group's position: Choosable, 3, shows the fourth group. An
        // index outside the array leaves all the groups hidden.
        if (index >= 0 && static_cast<size_t>(index) < stateGroups->GetLength())
        {
            SlotStateGroup* group = (*stateGroups)[static_cast<size_t>(index)];
            if (group != nullptr && group->objects != nullptr)
                for (KestrumEngine::GameObject* shown : *group->objects)
                    if (IsSlotPartAlive(shown))
                        shown->SetActive(true);
        }
    }
    if (index == static_cast<int32_t>(SlotEntryState::Choosable))
    {
        if (IsSlotPartAlive(wiggle))
        {
            // Rewound first so that the wiggle starts from its beginning each time the state is
            // applied.
            wiggle->ResetToBeginning();
            wiggle->PlayForward();
        }
    }
    else
    {
        // The rotation is cleared along with stopping the tween, so that no tilt is left from a
        // wiggle cut off halfway.
        get_transform()->set_localRotation(KestrumEngine::Quaternion::get_identity());
        if (IsSlotPartAlive(wiggle))
            wiggle->set_enabled(false);
    }
    // Only Locked turns the tap target off. OfferWhileChoosing keeps it on, but OnClicked has no
    // case for that state, so the tap does nothing.
    if (IsSlotPartAlive(tapTarget))
        tapTarget->set_enabled(index != static_cast<int32_t>(SlotEntryState::Locked));
    UpdatePrice();
}

void SlotEntryView::UpdatePrice()
{
    if (entry == nullptr)
        return;
    LevelledEntriesModel* model = Model();
    const bool equipped = entry->IsActive();
    SetLabel(actionLabel, Localized(equipped ? kTakenActionKey : kFreeActionKey));
    // An active entry is priced by its own next level. An inactive one costs whatever the model
    // asks for the next unlock, whichever entry it is.
    const double price = equipped ? entry->NextCost() : model->NextUnlockCost();
    SetLabel(priceText, NumberFormat::FormatShort(corvane::String::New(kPriceFormat), price));
    CurrencyAccount* account = Game::get_Progress()->get_Wallet()->get_CurrencyKind1();
    // A missing account counts as unable to pay. The action label and the price always get the
    // same colour.
    const KestrumEngine::Color colour =
        account != nullptr && account->CanAfford(price) ? affordableColour : unaffordableColour;
    if (IsSlotPartAlive(actionLabel))
        actionLabel->set_color(colour);
    if (IsSlotPartAlive(priceText))
        priceText->set_color(colour);
    // This comes from the entry alone and is separate from the colour test above. The two objects
    // are opposites, so one is meant to show at a time.
    const bool upgradable = entry->CanLevelUp();
    ObjectActivation::SetActiveIfChanged(canUpgradeObject, upgradable);
    ObjectActivation::SetActiveIfChanged(cannotUpgradeObject, !upgradable);
}

void SlotEntryView::OnClicked()
{
    if (entry == nullptr)
        return;
    // Relies on the state last given to SetState, so the tap matches what is on display.
    switch (static_cast<SlotEntryState>(state))
    {
    case SlotEntryState::Available:
    case SlotEntryState::Taken:
    case SlotEntryState::OfferTaken: LevelledEntryScreen::Open(LevelledEntryRequest::New(entry)); break;
    case SlotEntryState::Choosable: Model()->Take(entry); break;
    case SlotEntryState::OfferAvailable:
    {
        // An offer is bought in the shop, not here: a product id of 12 navigates to "shop" with
        // the segments "offer" and "12". An entry without a definition sends "0".
        auto* segments = corvane::Array<corvane::String*>::New(2);
        (*segments)[0] = corvane::String::New(kOfferRouteSegment);
        (*segments)[1] = System::Int32::ToString(entry->definition != nullptr ? entry->definition->productId : 0);
        // The shop opens elsewhere: open screens, the one this entry lies on too, close on the news.
        RouteRegistry::NavigateTo(corvane::String::New(kOfferRoute), segments);
        break;
    }
    default: break;
    }
}

// The order of the tests matters. Being active comes first, so a taken entry stays taken even if
// its stage test fails; the stage comes next, so an offer can be locked too. For example, an
// inactive offer with its stage unlocked gives OfferAvailable (4) normally and OfferWhileChoosing
// (6) while choosing.
int32_t SlotEntryView::GetState(LevelledEntry* entry, bool choosing)
{
    if (entry == nullptr)
        return static_cast<int32_t>(SlotEntryState::Locked);
    const bool offer = entry->IsPurchaseBacked();
    SlotEntryState result;
    if (entry->IsActive())
        result = offer ? SlotEntryState::OfferTaken : SlotEntryState::Taken;
    else if (!entry->IsStageUnlocked())
        result = SlotEntryState::Locked;
    else if (offer)
        result = choosing ? SlotEntryState::OfferWhileChoosing : SlotEntryState::OfferAvailable;
    else
        result = choosing ? SlotEntryState::Choosable : SlotEntryState::Available;
    return static_cast<int32_t>(result);
}

// OnEnable refers to OnEntryChanged by a string, so renaming that method means changing the string
// as well as its entry in this table.
CORVANE_DEFINE_CLASS(SlotStateGroup, GameAssembly, "", "SlotStateGroup",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(objects, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(
    SlotEntryView, GameAssembly, "", "SlotEntryView", corvane::kClassPublic,
    CORVANE_FIELD(stateGroups, corvane::kFieldPublic), CORVANE_FIELD(nameText, corvane::kFieldPublic),
    CORVANE_FIELD(levelText, corvane::kFieldPublic), CORVANE_FIELD(bonusText, corvane::kFieldPublic),
    CORVANE_FIELD(tapTarget, corvane::kFieldPublic), CORVANE_FIELD(actionLabel, corvane::kFieldPublic),
    CORVANE_FIELD(priceText, corvane::kFieldPublic), CORVANE_FIELD(icon, corvane::kFieldPublic),
    CORVANE_FIELD(requirementText, corvane::kFieldPublic), CORVANE_FIELD(wiggle, corvane::kFieldPublic),
    CORVANE_FIELD(canUpgradeObject, corvane::kFieldPublic), CORVANE_FIELD(cannotUpgradeObject, corvane::kFieldPublic),
    CORVANE_FIELD(unaffordableColour, corvane::kFieldPublic), CORVANE_FIELD(entry, corvane::kFieldPrivate),
    CORVANE_FIELD(state, corvane::kFieldPrivate), CORVANE_FIELD(affordableColour, corvane::kFieldPrivate),
    CORVANE_FIELD(levelledHandler, corvane::kFieldPrivate), CORVANE_FIELD(resetHandler, corvane::kFieldPrivate),
    CORVANE_METHOD(Awake), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(Setup),
    CORVANE_METHOD(Refresh), CORVANE_METHOD(OnEntryChanged), CORVANE_METHOD(SetState), CORVANE_METHOD(UpdatePrice),
    CORVANE_METHOD(ApplyChoosing), CORVANE_METHOD(OnClicked))
