/*
 * Shows the rewards of a chest one after another on a screen that is kept loaded between chests.
 * The chest arrives through the screen's arguments, and the next Update starts the reveal; a
 * coroutine then opens the chest, either right away when gameplay content is present or after
 * PlayChest is called. From there the chest's static events drive the screen: a revealed reward
 * fills the labels and places an icon, a dismissed one launches the fly effect and the closing
 * animation. The chest's notice is marked as shown along the way.
 */
#include "Game/Views/Screens/LootRevealScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/DropEntryTable.h"
#include "Game/Model/Creatures/Rewards/RewardItem.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/Reward.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Game/Views/Screens/ChestReward.h"
#include "Game/Views/Screens/FlyEffect.h"
#include "Game/Views/Screens/UiRoot.h"
#include "Game/Views/TapLoop/CoinAmountView.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Services/Random.h"
#include "ScriptAPI/UI/RectTransformUtility.h"
#include "UISystem/Text/Text.h"

#include <algorithm>
#include <string>

using KestrumEngine::GameObject;
using KestrumEngine::Object;
using KestrumEngine::Transform;

namespace
{
// Scene references are optional in this screen: one that is not set is passed over.
void SetActive(GameObject* object, bool active)
{
    if (Object::op_Implicit(object))
        object->SetActive(active);
}

void SetLabel(::Text* label, double amount)
{
    if (Object::op_Implicit(label))
        label->set_text(NumberFormat::FormatShort(corvane::String::New(NumberFormat::kDecimalsFormat), amount));
}

// Whether the gameplay content host shows something now.
bool HasContent()
{
    return ActiveContent::get_Instance()->Query() != nullptr;
}
}

LootRevealArgs* LootRevealArgs::New(ChestReward* chest)
{
    auto* args = static_cast<LootRevealArgs*>(corvane::NewObject(corvane::ClassOf<LootRevealArgs>()));
    args->chest = chest;
    return args;
}

void LootRevealScreen::Open(ChestReward* chest)
{
    ScreenLoader::Open(get_StaticSceneName(), LootRevealArgs::New(chest));
}

corvane::String* LootRevealScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void LootRevealScreen::SetArgs(ScreenArgs* args)
{
    // Arguments of another type, or none, leave the former chest and flags untouched.
    auto* reveal = dynamic_cast<LootRevealArgs*>(args);
    if (reveal == nullptr)
        return;
    chest = reveal->chest;
    // Nothing is played here; Update picks the flag up and starts the reveal.
    revealPending = true;
    // The screen stays loaded between chests: each new one is played once.
    played = false;
}

void LootRevealScreen::OnStart()
{
    unloadUnusedAssets = false;
    keepSceneLoaded = true;
    // The handler is kept in a field because OnDestroy has to disconnect the same one. The method
    // is given as a string, so a rename must change both.
    revealedHandler = EventSubscription::HandlerOf(corvane::ClassOf<ChestRewardEvent>(), this, "OnRewardRevealed", 1);
    EventSubscription::Connect(ChestReward::RewardRevealed, revealedHandler);
    dismissedHandler = EventSubscription::HandlerOf(corvane::ClassOf<ChestRewardEvent>(), this, "OnRewardDismissed", 1);
    EventSubscription::Connect(ChestReward::RewardDismissed, dismissedHandler);
    played = false;
    uiRoot = Object::FindObjectOfType<UiRoot>();
}

void LootRevealScreen::OnDestroy()
{
    // Waiting coroutines end first, so none of them goes on with a screen being torn down.
    StopAllCoroutines();
    // The events are static and outlive the screen; a handler left connected would still be called
    // after it is gone.
    EventSubscription::Disconnect(ChestReward::RewardRevealed, revealedHandler);
    EventSubscription::Disconnect(ChestReward::RewardDismissed, dismissedHandler);
    SceneScreen::OnDestroy();
}

void LootRevealScreen::Update()
{
    if (!revealPending)
        return;
    // Cleared before the start, so each SetArgs leads to one reveal and not one per frame.
    revealPending = false;
    StartReveal();
}

void LootRevealScreen::StartReveal()
{
    const bool hasContent = HasContent();
    if (Object::op_Implicit(animator))
        animator->Play(corvane::String::New(kRevealState));
    SetAnimatorBool(kHasContentBool, hasContent);
    // Without content the screen only plays its reveal state, and the chest waits for PlayChest.
    if (hasContent)
        StartCoroutine(OpenChest());
}

void LootRevealScreen::PlayChest(int32_t variant)
{
    // Repeated calls for the same chest are ignored until SetArgs brings the next one.
    if (played)
        return;
    played = true;
    if (Object::op_Implicit(chest))
        chest->ShowIdle(variant);
    StartCoroutine(OpenChest());
}

corvane::Enumerator LootRevealScreen::OpenChest()
{
    SetAnimatorBool(kBusyBool, false);
    if (HasContent())
    {
        // The chest may disappear during this frame's wait, so it is checked afterwards and not
        // before.
        co_yield nullptr;
        if (!Object::op_Implicit(chest))
            co_return;
        chest->ShowIdle(KestrumEngine::Random::Range(0, ChestReward::kIdleVariants));
        chest->RequestOpen();
        co_return;
    }
    // Without content PlayChest has already chosen the idle variant, so this path only waits and
    // opens.
    co_yield KestrumEngine::WaitForSeconds::New(kFirstWaitSeconds);
    if (Object::op_Implicit(chest))
        chest->OpenNow();
}

void LootRevealScreen::OnRewardRevealed(ChestRewardRecord* record)
{
    ShowReward(record->item, record->slot);
    SetAnimatorTrigger(kRewardTrigger);
    // A reward that skips the wait has its notice marked at once; otherwise HoldReward marks it
    // when the wait is over. A tier above 1 selects the longer hold.
    if (!record->skipWait)
        StartCoroutine(HoldReward(corvane::Required(record->item).definition->tier > 1));
    else
        AcknowledgeNotice();
}

void LootRevealScreen::ShowReward(RewardItem* item, int32_t slot)
{
    DropEntry* definition = &corvane::Required(corvane::Required(item).definition);
    // Everything a former reward may have switched on is hidden first, since the same view objects
    // serve each reward in turn.
    if (Object::op_Implicit(coinView))
        coinView->get_gameObject()->SetActive(false);
    SetActive(itemGroupA, false);
    SetActive(itemGroupB, false);
    // Tier 1 shows the single group, tier 2 and up the multi group, and tier 0 neither.
    SetActive(singleGroup, definition->tier == 1);
    SetActive(multiGroup, definition->tier > 1);

    if (definition->kind == kCoinType && Object::op_Implicit(coinView))
    {
        coinView->get_gameObject()->SetActive(true);
        coinView->SetAmount(true, item->GetCoinValue());
    }
    else if (definition->kind == kItemType && definition->subKind == kSubKindA)
    {
        SetActive(itemGroupA, true);
        SetLabel(itemLabelA, item->GetAmount());
    }
    else if (definition->kind == kItemType && definition->subKind == kSubKindB)
    {
        SetActive(itemGroupB, true);
        SetLabel(itemLabelB, item->GetAmount());
    }

    AttachToAnchor* icon = IconOf(item);
    // A reward without an icon still has its groups and labels set by now; only the placed icon is
    // left out.
    if (!Object::op_Implicit(icon))
        return;
    // Without anchors the icon starts where the interface's root is.
    Transform* anchor = AnchorOf(slot);
    Transform* root = Object::op_Implicit(uiRoot) ? uiRoot->get_transform() : nullptr;
    const KestrumEngine::Vector3 at = Object::op_Implicit(anchor) ? anchor->get_position()
                                      : Object::op_Implicit(root) ? root->get_position()
                                                                  : KestrumEngine::Vector3(0.0f, 0.0f, 0.0f);
    auto* placed =
        static_cast<AttachToAnchor*>(Object::Instantiate(icon, at, KestrumEngine::Quaternion::get_identity()));
    placed->get_transform()->SetParent(root, true);
    // The scale is set after the parenting, so that it counts relative to the root.
    placed->get_transform()->set_localScale(KestrumEngine::Vector3(1.0f, 1.0f, 1.0f));
    // The second member tells whether there is a count: coins pass none, items pass their amount
    // with any fraction dropped by the cast.
    OptionalInt emitCount{0, false};
    if (definition->kind == kItemType)
        emitCount = OptionalInt{static_cast<int32_t>(item->GetAmount()), true};
    placed->Refresh(emitCount);
}

AttachToAnchor* LootRevealScreen::IconOf(RewardItem* item)
{
    DropEntry* definition = item->definition;
    const int32_t tier = definition->tier;
    // The tier is the index itself, without an offset: three records serve tiers 0 to 2, and tier
    // 3 ends in the error below.
    LootRevealIcons* record = icons != nullptr && tier >= 0 && tier < icons->get_Length() ? (*icons)[tier] : nullptr;
    if (record == nullptr)
    {
        KestrumEngine::Debug::LogError(
            corvane::String::New((std::string(kNoIconsMessage) + std::to_string(tier)).c_str()));
        return nullptr;
    }
    if (definition->kind == kCoinType)
        return record->coin;
    if (definition->kind == kItemType && definition->subKind == kSubKindA)
        return record->itemA;
    if (definition->kind == kItemType && definition->subKind == kSubKindB)
        return record->itemB;
    // A kind or sub-kind without a picture of its own is no error; ShowReward then places nothing.
    return nullptr;
}

Transform* LootRevealScreen::AnchorOf(int32_t slot)
{
    const int32_t count = anchors != nullptr ? anchors->get_Length() : 0;
    // Returning here also protects the clamp below, whose upper bound would be -1 for an empty
    // array.
    if (count == 0)
        return nullptr;
    // Slot 3 shares the anchor of slot 1, and the rest are held within the array. With three
    // anchors, slot 3 gives index 1 and slot 5 gives index 2; with a single anchor every slot
    // gives 0.
    return (*anchors)[std::clamp(slot == 3 ? 1 : slot, 0, count - 1)];
}

corvane::Enumerator LootRevealScreen::HoldReward(bool several)
{
    SetAnimatorBool(kBusyBool, true);
    co_yield KestrumEngine::WaitForSeconds::New(several ? kHoldSeveralSeconds : kHoldSeconds);
    // The notice is marked before the extra wait for several, so the animator stays busy a little
    // longer than the notice is pending.
    AcknowledgeNotice();
    if (several)
        co_yield KestrumEngine::WaitForSeconds::New(kAfterSeveralSeconds);
    SetAnimatorBool(kBusyBool, false);
}

void LootRevealScreen::OnRewardDismissed(ChestRewardRecord* record)
{
    Transform* anchor = AnchorOf(record->slot);
    // The fly effect is decoration: without an anchor or a prefab it is skipped, and the dismissal
    // goes on below.
    if (Object::op_Implicit(anchor) && Object::op_Implicit(flyPrefab))
    {
        GameObject* source = flyPrefab->get_gameObject();
        auto* clone = static_cast<GameObject*>(Object::Instantiate(source));
        // It flies over the interface, as the reward icons stand under its root.
        Transform* parent =
            Object::op_Implicit(uiRoot) ? uiRoot->get_transform() : source->get_transform()->get_parent();
        clone->get_transform()->SetParent(parent, false);
        KestrumEngine::Camera* camera = Object::op_Implicit(uiRoot) ? uiRoot->get_Camera() : nullptr;
        // Launch is given a screen position, so the anchor's world position is converted with the
        // interface's camera, or with null when there is no root.
        clone->GetComponent<FlyEffect>()->Launch(
            KestrumEngine::RectTransformUtility::WorldToScreenPoint(camera, anchor->get_position()));
    }
    // A dismissal does not end HoldReward, so the notice may be marked here first and again when
    // that wait runs out.
    AcknowledgeNotice();
    // The closing animation is only started with a live animator; without one the error is logged
    // and the method ends, with the notice already marked.
    if (!Object::op_Implicit(animator))
    {
        KestrumEngine::Debug::LogError(corvane::String::New(kNoAnimatorMessage));
        return;
    }
    SetAnimatorTrigger(kDismissTrigger);
    PlayCloseAnimation();
}

void LootRevealScreen::AcknowledgeNotice()
{
    // A chest without a notice has nothing to mark, so callers need not check first.
    if (Object::op_Implicit(chest) && chest->get_Notice() != nullptr)
        chest->get_Notice()->MarkShown();
}

void LootRevealScreen::SetAnimatorBool(const char* name, bool value)
{
    // Without an animator the call does nothing, which lets the chest open and the icons appear
    // all the same.
    if (Object::op_Implicit(animator))
        animator->SetBool(corvane::String::New(name), value);
}

void LootRevealScreen::SetAnimatorTrigger(const char* name)
{
    if (Object::op_Implicit(animator))
        animator->SetTrigger(corvane::String::New(name));
}

CORVANE_DEFINE_CLASS(LootRevealArgs, GameAssembly, "", "LootRevealArgs", corvane::kClassPublic,
                     CORVANE_FIELD(chest, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(LootRevealIcons, GameAssembly, "", "LootRevealIcons",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(coin, corvane::kFieldPublic),
                     CORVANE_FIELD(itemA, corvane::kFieldPublic), CORVANE_FIELD(itemB, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(LootRevealScreen, GameAssembly, "", "LootRevealScreen", corvane::kClassPublic,
                     CORVANE_FIELD(uiRoot, corvane::kFieldPublic), CORVANE_FIELD(anchors, corvane::kFieldPublic),
                     CORVANE_FIELD(coinView, corvane::kFieldPublic), CORVANE_FIELD(itemGroupA, corvane::kFieldPublic),
                     CORVANE_FIELD(itemLabelA, corvane::kFieldPublic), CORVANE_FIELD(itemGroupB, corvane::kFieldPublic),
                     CORVANE_FIELD(itemLabelB, corvane::kFieldPublic),
                     CORVANE_FIELD(singleGroup, corvane::kFieldPublic),
                     CORVANE_FIELD(multiGroup, corvane::kFieldPublic), CORVANE_FIELD(flyPrefab, corvane::kFieldPublic),
                     CORVANE_FIELD(icons, corvane::kFieldPublic), CORVANE_FIELD(chest, corvane::kFieldPublic),
                     CORVANE_FIELD(revealPending, corvane::kFieldPublic), CORVANE_FIELD(played, corvane::kFieldPublic),
                     CORVANE_FIELD(revealedHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(dismissedHandler, corvane::kFieldPrivate), CORVANE_METHOD(SetArgs),
                     CORVANE_METHOD(OnBack), CORVANE_METHOD(OnStart), CORVANE_METHOD(OnDestroy), CORVANE_METHOD(Update),
                     CORVANE_METHOD(StartReveal), CORVANE_METHOD(PlayChest), CORVANE_METHOD(OnRewardRevealed),
                     CORVANE_METHOD(ShowReward), CORVANE_METHOD(OnRewardDismissed), CORVANE_METHOD(AnchorOf))
