/*
 * Writes reward amounts into text fields and fires the matching animator triggers.
 * RewardAmountText chooses between the short number form and the current coin type's format. The
 * marker labels share SetReward, Play and Spawn in one base class, which leaves the text form to
 * CoinText and a follow-up step to MarkerPlaced. SetReward comes before Spawn, since the marker's
 * particle count and the announced item type are read from the stored reward.
 */
#include "Game/Views/Creatures/Rewards/RewardLabels.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/DropEntryTable.h"
#include "Game/Model/Creatures/Rewards/RewardItem.h"
#include "Game/Model/SceneFlow/CoinTypes.h"
#include "Game/Model/TapLoop/CoinType.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/Transform.h"
#include "UISystem/Text/Text.h"

using KestrumEngine::Object;

namespace
{
corvane::String* ShortText(double x)
{
    return NumberFormat::FormatShort(corvane::String::New(NumberFormat::kDecimalsFormat), x);
}

// Text and animator are both optional on a label; this helper and the next skip whichever is not
// set.
void LabelTrigger(KestrumEngine::Animator* animator, const char* name)
{
    if (Object::op_Implicit(animator))
        animator->SetTrigger(corvane::String::New(name));
}

void SetLabelText(Text* text, corvane::String* value)
{
    if (Object::op_Implicit(text))
        text->set_text(value);
}
}

void RewardItemTypeEvent::Invoke(int32_t itemType)
{
    // The delegate takes its arguments as an array of pointers, so the number is passed by its
    // address, which stays valid for the length of the call.
    void* arguments[] = {&itemType};
    MulticastDelegate::Invoke(arguments);
}

corvane::String* RewardAmountText::Of(RewardItem* reward)
{
    RewardItem& item = corvane::Required(reward);
    // Every kind but stage coins gets the short form, not only items.
    if (corvane::Required(item.definition).kind != DropEntry::kStageCoins)
        return ShortText(item.GetAmount());
    return Coins(item.GetAmount());
}

corvane::String* RewardAmountText::Coins(double coins)
{
    // The coin type is looked up on each call, so the text follows whichever type is current at
    // that moment.
    return corvane::Required(CoinTypes::GetCurrent(CoinTypes::get_Table())).Format(true, coins);
}

void RewardAmountLabel::ShowReward(RewardItem* reward)
{
    // The text is set before the trigger, so the entrance does not start with an old amount.
    SetLabelText(amountText, RewardAmountText::Of(reward));
    LabelTrigger(animator, kShowTrigger);
}

void RewardMarkerLabel::SetReward(RewardItem* value)
{
    reward = value;
    // Clearing the label with null is not supported: the amount is read from the value. The
    // virtual CoinText decides the form, so the same reward reads differently on the two label
    // classes.
    SetLabelText(amountText, CoinText(corvane::Required(value).GetAmount()));
}

void RewardMarkerLabel::Play(corvane::Object*, corvane::Object*, System::Action* onDone)
{
    LabelTrigger(animator, kPlayTrigger);
    // Runs right after the trigger is set and does not wait for the animation to end.
    if (onDone != nullptr)
        onDone->Invoke();
}

AttachToAnchor* RewardMarkerLabel::Spawn(KestrumEngine::Component* target)
{
    if (!Object::op_Implicit(markerPrefab))
        return nullptr;
    auto* marker = static_cast<AttachToAnchor*>(Object::Instantiate(markerPrefab));
    KestrumEngine::Transform* targetTransform = corvane::Required(target).get_transform();
    marker->get_transform()->SetParent(targetTransform, true);
    // The world position is set after parenting, so the marker starts on this label even though it
    // hangs under the target.
    marker->get_transform()->set_position(get_transform()->get_position());
    marker->set_Anchor(targetTransform);
    // Without a reward or a definition the count falls back to 0, and the marker is placed all the
    // same.
    const int32_t emitCount = reward != nullptr && reward->definition != nullptr ? reward->definition->emitCount : 0;
    marker->Refresh(OptionalInt{emitCount, true});
    // Called last, so whoever reacts to it finds the marker parented, anchored and refreshed.
    MarkerPlaced();
    return marker;
}

corvane::String* RewardShortLabel::CoinText(double coins)
{
    return ShortText(coins);
}

void RewardShortLabel::MarkerPlaced()
{
    // The event is static and shared by all short labels; without a handler, a reward or a
    // definition there is nothing to announce.
    if (MarkerSpawned != nullptr && reward != nullptr && reward->definition != nullptr)
        MarkerSpawned->Invoke(reward->definition->get_ItemType());
}

CORVANE_DEFINE_CLASS(RewardItemTypeEvent, GameAssembly, "", "RewardItemTypeEvent",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(int32_t)>("Invoke"))
CORVANE_DEFINE_CLASS(RewardAmountLabel, GameAssembly, "", "RewardAmountLabel", corvane::kClassPublic,
                     CORVANE_FIELD(amountText, corvane::kFieldPublic), CORVANE_FIELD(animator, corvane::kFieldPublic),
                     CORVANE_METHOD(ShowReward))
CORVANE_DEFINE_CLASS(RewardMarkerLabel, GameAssembly, "", "RewardMarkerLabel",
                     corvane::kClassPublic | corvane::kClassAbstract, CORVANE_FIELD(amountText, corvane::kFieldPublic),
                     CORVANE_FIELD(markerPrefab, corvane::kFieldPublic), CORVANE_FIELD(animator, corvane::kFieldPublic),
                     CORVANE_FIELD(reward, corvane::kFieldPrivate), CORVANE_METHOD(SetReward), CORVANE_METHOD(Play),
                     CORVANE_METHOD(Spawn))
CORVANE_DEFINE_CLASS(RewardCoinLabel, GameAssembly, "", "RewardCoinLabel",
                     corvane::kClassPublic | corvane::kClassSealed)
CORVANE_DEFINE_CLASS(RewardShortLabel, GameAssembly, "", "RewardShortLabel",
                     corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(MarkerSpawned, corvane::kFieldPublic))
