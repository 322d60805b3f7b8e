/*
 * Turns reward, encounter and bundle events into pickups, floating amounts and boss scenery.
 * OnEnable subscribes the handlers and OnDisable takes them off again, settling what is still
 * pending. A dropped reward waits in heldReward until a defeat, another drop or a disable releases
 * it through DropReward, which launches coin and item pickups with records of their own. Extra
 * coins take the other path: ShowAmount adds them to owedAmount and a coroutine moves them from
 * there to the player's credit. That sum and the held reward are the state to keep consistent, so
 * that coins are paid once and not lost.
 */
#include "Game/Views/TapLoop/RewardEffects.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/SceneFlow/CoinTypes.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Rewards/EncounterReward.h"
#include "Game/Model/Scenes/Rewards/RewardBundle.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/TapLoop/CoinCredit.h"
#include "Game/Model/TapLoop/CoinType.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/PickupRecords.h"
#include "Game/Model/TapLoop/StageRun.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Creatures/Common/StageGateToggle.h"
#include "Game/Views/SceneFlow/EncounterBanner.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Game/Views/Scenes/Views/DropLauncher.h"
#include "Game/Views/Scenes/Views/LootDrop.h"
#include "Game/Views/Scenes/Views/RunningCoinCounter.h"
#include "Game/Views/TapLoop/CoinTypeLook.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Math.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Math/LayerMask.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Particles/ParticleSystem.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Services/Random.h"
#include "ScriptAPI/UI/Canvas.h"
#include "UISystem/Controls/Selectable.h"

#include <algorithm>
#include <cmath>
#include <string>

using KestrumEngine::Object;
using KestrumEngine::Vector3;

namespace
{
// A handler the class does not register cannot be called: it is logged and left out (null
// subscribes nothing) rather than taking the scene down.
template<class Delegate>
Delegate* Calling(corvane::Object* target, const char* method, int arguments)
{
    // The lookup goes by registered name and argument count, so both must match the method list at
    // the end of the file; the compiler does not check these strings.
    const corvane::Method* found = target->GetClass().FindMethod(method, arguments);
    if (found == nullptr)
    {
        const std::string message = std::string("RewardEffects: ") + target->GetClass().GetName() +
                                    " registers no handler " + method + "; it is not subscribed";
        GameLog::Error(corvane::String::New(message.c_str()));
        return nullptr;
    }
    return static_cast<Delegate*>(System::MulticastDelegate::New(corvane::ClassOf<Delegate>(), target, *found));
}
}

void RewardEffects::Awake()
{
    // The field holds a component, but its whole game object is switched off.
    if (Object::op_Implicit(hiddenOnWake))
        hiddenOnWake->get_gameObject()->SetActive(false);
    if (Object::op_Implicit(removedOnWake))
        Object::Destroy(removedOnWake);
    // Looked up once here for CameraFor to compare against; until then uiLayer is -1, which is no
    // object's layer.
    uiLayer = KestrumEngine::LayerMask::NameToLayer(corvane::String::New(kUiLayerName));
    if (Object::op_Implicit(lockedButton))
        lockedButton->set_interactable(false);
    // A reset progress may change the content on screen.
    if (resetHandler == nullptr)
        resetHandler = Calling<System::Action>(this, "RefreshContentIndicator", 0);
    // This subscription lasts from Awake to OnDestroy, unlike those made in OnEnable, so a reset
    // is also heard while the component is disabled.
    EventSubscription::Connect(PlayerProgress::ResetDone, resetHandler);
}

void RewardEffects::OnDestroy()
{
    // The delegate kept in the field is the one that was connected, so the disconnect names the
    // same target and method.
    EventSubscription::Disconnect(PlayerProgress::ResetDone, resetHandler);
}

void RewardEffects::OnEnable()
{
    // Of the content changes, just the reset is heard here, so each enable brings the indicator up
    // to date with whatever changed in the meantime.
    RefreshContentIndicator();
    // The first handler stands for the whole group: the eight delegates are made together on the
    // first enable and reused afterwards, so that OnDisable can hand back the same ones. A new
    // handler belongs in this block, in the connects below and in the disconnects of OnDisable.
    if (rewardDroppedHandler == nullptr)
    {
        rewardDroppedHandler = Calling<EncounterRewardDropped>(this, "OnRewardDropped", 1);
        startedHandler = Calling<EncounterEvent>(this, "OnEncounterStarted", 1);
        defeatedHandler = Calling<EncounterEvent>(this, "OnEncounterDefeated", 1);
        timedOutHandler = Calling<EncounterEvent>(this, "OnEncounterTimedOut", 1);
        extraEffectHandler = Calling<TapExtraEffectEvent>(this, "OnExtraEffect", 4);
        idAddedHandler = Calling<IdAddedEvent>(this, "OnIdAdded", 1);
        bossLeftHandler = Calling<StagePlayEvent>(this, "OnBossLeft", 1);
        bundleHandler = Calling<RewardBundleGranted>(this, "OnBundleGranted", 1);
    }
    EventSubscription::Connect(EncounterReward::Dropped, rewardDroppedHandler);
    EventSubscription::Connect(Encounter::Started, startedHandler);
    EventSubscription::Connect(Encounter::Defeated, defeatedHandler);
    EventSubscription::Connect(Encounter::TimedOut, timedOutHandler);
    EventSubscription::Connect(TapModel::ExtraEffect, extraEffectHandler);
    EventSubscription::Connect(IdFlagsModel::IdAdded, idAddedHandler);
    EventSubscription::Connect(StageRun::BossLeft, bossLeftHandler);
    EventSubscription::Connect(RewardBundle::Granted, bundleHandler);
}

void RewardEffects::OnDisable()
{
    // No defeat will be heard after this, so a reward still held falls at the drop origin now
    // instead of being forgotten.
    DropHeldReward();
    EventSubscription::Disconnect(EncounterReward::Dropped, rewardDroppedHandler);
    EventSubscription::Disconnect(Encounter::Started, startedHandler);
    EventSubscription::Disconnect(Encounter::Defeated, defeatedHandler);
    EventSubscription::Disconnect(Encounter::TimedOut, timedOutHandler);
    EventSubscription::Disconnect(TapModel::ExtraEffect, extraEffectHandler);
    EventSubscription::Disconnect(IdFlagsModel::IdAdded, idAddedHandler);
    EventSubscription::Disconnect(StageRun::BossLeft, bossLeftHandler);
    EventSubscription::Disconnect(RewardBundle::Granted, bundleHandler);
    // The coroutines stop before the sum is credited, so none of them can wake later and pay its
    // amount a second time. One stopped between its later announcements owes nothing, as it has
    // already taken its amount off the sum.
    StopAllCoroutines();
    // The floating amounts still waiting are owed all the same: the scene may be closing.
    if (owedAmount > 0.0)
        CoinCredit::Credit(owedAmount);
    // Zeroed so that the next disable does not credit the same coins again.
    owedAmount = 0.0;
}

void RewardEffects::DropCoins(int32_t countHint, double amount, Vector3 position)
{
    if (amount <= 0.0)
        return;
    const int32_t perHint = KestrumEngine::Random::Range(4, 7);
    const double most = static_cast<double>(perHint) * std::clamp(countHint, 1, 5);
    // With a hint of 1 and a roll of 4, an amount of 10 gives 4 pickups, while an amount of 2.5
    // gives 2, as there are just two whole coins to share out.
    const double count = most < amount ? most : std::trunc(amount);
    // An amount between 0 and 1 truncates to 0 pickups; leaving here also keeps the division below
    // from dividing by zero.
    if (count < 1.0)
        return;
    const double each = std::floor(amount / count);
    // For 10 coins in 4 pickups each is floor(2.5) = 2, and the first takes 10 - 2 * 3 = 4, so 4 +
    // 2 + 2 + 2 makes 10 again. A fraction in the amount also ends up in the first pickup.
    const double first = amount - each * (count - 1.0);
    CoinType* type = CoinTypes::GetCurrent(CoinTypes::get_Table());
    KestrumEngine::Camera* camera = corvane::Required(canvas).get_worldCamera();
    auto* sprite = static_cast<KestrumEngine::Sprite*>(type->icon);
    for (int32_t i = 0; i < static_cast<int32_t>(count); ++i)
    {
        // Each pickup has its own record with its own share. The record calls back here for the
        // running counter, while the tap and collect callbacks below are bound to the record
        // itself, not to this component.
        CoinPickupRecord* record =
            CoinPickupRecord::New(i == 0 ? first : each, Calling<CoinCounterRequested>(this, "ShowCoinCounter", 2));
        LootDrop* pickup = corvane::Required(dropLauncher)
                               .Launch(coinPickupPrefab, camera, sprite, coinTarget, record,
                                       Calling<LootDropTappedAt>(record, "OnTappedAt", 1),
                                       Calling<LootDropCollectedCallback>(record, "OnCollected", 0), position);
        if (pickup == nullptr)
            return;
        // The look is optional on the prefab; a pickup without one keeps the sprite it was
        // launched with.
        auto* look = pickup->GetComponent<CoinTypeLook>();
        if (Object::op_Implicit(look))
            look->Apply(type);
    }
}

void RewardEffects::DropReward(EncounterReward* reward, Vector3 position)
{
    // The coins go first and on their own terms: an amount too small for a pickup does not keep
    // the items from dropping.
    DropCoins(reward->coinCount, reward->amount, position);
    // A reward without items needs no item pickup.
    if (reward->items == nullptr || reward->items->get_Count() == 0)
        return;
    for (int32_t i = 0; i < reward->items->get_Count(); ++i)
    {
        auto* item = dynamic_cast<CurrencyDefinition*>(reward->items->get_Item(i));
        // Entries that are null or no currency definition are passed over, and the rest still
        // drop.
        if (item == nullptr)
            continue;
        // An item's own pickup prefab wins; the shared one stands in when the item has none. The
        // camera is then chosen for the prefab actually used, since the two may lie on different
        // layers.
        LootDrop* prefab =
            Object::op_Implicit(item->PickupPrefab) ? static_cast<LootDrop*>(item->PickupPrefab) : itemPickupPrefab;
        ItemPickupRecord* record = ItemPickupRecord::New(item);
        corvane::Required(dropLauncher)
            .Launch(prefab, CameraFor(prefab), nullptr, nullptr, record, nullptr,
                    Calling<LootDropCollectedCallback>(record, "OnCollected", 0), position);
    }
}

KestrumEngine::Camera* RewardEffects::CameraFor(LootDrop* prefab)
{
    // The layer of the prefab decides, not that of the launched copy, so the camera is known
    // before the launch.
    return corvane::Required(prefab).get_gameObject()->get_layer() == uiLayer
               ? corvane::Required(canvas).get_worldCamera()
               : nullptr;
}

void RewardEffects::DropItems(int32_t count)
{
    CurrencyDefinition* item = CurrencyDefinition::GetByItemId(static_cast<ItemId>(kDroppedItemId));
    KestrumEngine::Camera* camera = CameraFor(itemPickupPrefab);
    const Vector3 position = corvane::Required(dropOrigin).get_position();
    // A count of 0 or less still drops one pickup. The null in the last callback's place is what
    // leaves these pickups without a collect handler, unlike those of DropReward.
    for (int32_t i = 0; i < std::max(count, 1); ++i)
        corvane::Required(dropLauncher)
            .Launch(itemPickupPrefab, camera, nullptr, nullptr, ItemPickupRecord::New(item), nullptr, nullptr,
                    position);
}

void RewardEffects::DropRewardAtScreen(EncounterReward* reward, float x, float y)
{
    DropReward(reward, corvane::Required(KestrumEngine::Camera::get_main()).ScreenToWorldPoint(Vector3{x, y, 0.0f}));
}

void RewardEffects::OnRewardDropped(EncounterReward* reward)
{
    // There is room for one held reward. When a second arrives before the first one's defeat is
    // announced, the first falls at the drop origin now, or the assignment below would lose it.
    DropHeldReward();
    heldReward = reward;
}

void RewardEffects::DropHeldReward()
{
    EncounterReward* reward = heldReward;
    // Cleared before the drop, so that a call coming back here during it finds nothing to drop
    // twice.
    heldReward = nullptr;
    if (reward != nullptr)
        DropReward(reward, corvane::Required(dropOrigin).get_position());
}

void RewardEffects::ShowAmount(bool hasScreenPosition, KestrumEngine::Vector2 screenPosition, AttachToAnchor* prefab,
                               double amount)
{
    if (amount <= 0.0)
        return;
    // A scene without this floating amount still owes the coins.
    if (!Object::op_Implicit(prefab))
    {
        // Paid on the spot, so it never enters owedAmount and OnDisable has nothing to settle for
        // it.
        CoinCredit::Credit(amount);
        RaiseCoinsCredited(amount);
        return;
    }
    const Vector3 position = AmountPosition(hasScreenPosition, screenPosition);
    auto* shown =
        static_cast<AttachToAnchor*>(Object::Instantiate(prefab, position, KestrumEngine::Quaternion::get_identity()));
    shown->get_transform()->SetParent(get_transform(), true);
    // The cap concerns the number shown and keeps the cast within int range: 250 coins show as
    // 100, yet the full 250 are owed and credited below.
    const double count = std::min(System::Math::Round(amount), static_cast<double>(kMaxShownCount));
    shown->Refresh(OptionalInt{static_cast<int32_t>(count), true});
    // Owed from here until the coroutine's first wait ends. Each path that credits the coins must
    // take them off this sum, or OnDisable would pay them again.
    owedAmount += amount;
    StartCoroutine(CreditAfterDelay(shown->delay, amount));
}

Vector3 RewardEffects::AmountPosition(bool hasScreenPosition, KestrumEngine::Vector2 screenPosition)
{
    if (hasScreenPosition)
    {
        Vector3 world = corvane::Required(corvane::Required(canvas).get_worldCamera())
                            .ScreenToWorldPoint(Vector3{screenPosition.x, screenPosition.y, 0.0f});
        // The depth is fixed rather than taken from the camera, whose position would otherwise
        // decide it.
        world.z = -1.0f;
        return world;
    }
    const KestrumEngine::Bounds area = corvane::Required(amountArea).get_bounds();
    const float u = KestrumEngine::Random::get_value();
    const float v = KestrumEngine::Random::get_value();
    const Vector3 extents = area.get_extents();
    // Maps the random values from 0..1 to -1..1 around the centre: with u = 0.75 and an extent of
    // 4, the point lies 4 * (1.5 - 1) = 2 right of it.
    Vector3 point = area.get_center() + Vector3{extents.x * (2.0f * u - 1.0f), extents.y * (2.0f * v - 1.0f), 0.0f};
    point.z = -0.1f;
    return point;
}

corvane::Enumerator RewardEffects::CreditAfterDelay(float delay, double amount)
{
    co_yield KestrumEngine::WaitForSeconds::New(delay);
    // Taken off the owed sum in the same step as the credit, with no wait between them, so a
    // disable finds the amount either owed or paid.
    owedAmount -= amount;
    CoinCredit::Credit(amount);
    RaiseCoinsCredited(amount);
    if (amount <= 5.0)
        co_return;
    co_yield KestrumEngine::WaitForSeconds::New(0.1f);
    // The repeats announce 0, so a listener that adds up the amounts counts the coins once however
    // often it is told. For 13 coins the calls carry 13, 0 and 0, a tenth of a second apart.
    RaiseCoinsCredited(0.0);
    if (amount <= 12.0)
        co_return;
    co_yield KestrumEngine::WaitForSeconds::New(0.1f);
    RaiseCoinsCredited(0.0);
}

void RewardEffects::ShowCoinCounter(double amount, Vector3 position)
{
    // A scene without a running counter shows none; the tapped pickup is still collected.
    if (!Object::op_Implicit(coinCounter))
        return;
    // The pickup is seen by the main camera and the counter by the canvas's, so the place goes
    // through screen coordinates; the world position alone would not line up.
    const Vector3 screen = corvane::Required(KestrumEngine::Camera::get_main()).WorldToScreenPoint(position);
    KestrumEngine::Camera& uiCamera = corvane::Required(corvane::Required(canvas).get_worldCamera());
    corvane::Required(coinCounter).get_transform()->set_position(uiCamera.ScreenToWorldPoint(screen));
    coinCounter->Add(amount);
}

void RewardEffects::PlayCoinBurst(int32_t coinCount)
{
    // A scene without a burst shows none.
    if (coinCount < kBurstMinimumCoins || !Object::op_Implicit(coinBurst))
        return;
    auto* look = coinBurst->GetComponent<CoinTypeLook>();
    if (Object::op_Implicit(look))
        look->Apply(CoinTypes::GetCurrent(CoinTypes::get_Table()));
    coinBurst->Stop(true);
    coinBurst->Play(true);
    // Three coins emit 100 * 3 - 100 = 200 particles, the smallest burst, since lower counts have
    // returned above.
    coinBurst->Emit(kBurstParticlesPerCoin * coinCount - kBurstParticlesPerCoin);
}

void RewardEffects::RefreshContentIndicator()
{
    // Asking does not make the content holder: without one no content is current.
    if (Object::op_Implicit(contentIndicator))
        contentIndicator->SetFlag(ActiveContent::instance != nullptr &&
                                  ActiveContent::instance->GetCurrentValue(false));
}

void RewardEffects::SetBossPanelShown(bool shown)
{
    if (Object::op_Implicit(bossPanel))
        bossPanel->SetActive(shown);
}

void RewardEffects::OnEncounterStarted(Encounter* encounter)
{
    // Without a content holder the default mode counts, as in RefreshContentIndicator no holder is
    // made just by asking.
    const int32_t kind =
        ActiveContent::instance != nullptr ? ActiveContent::instance->get_CurrentMode() : ActiveContent::kDefaultMode;
    if (encounter->get_IsBoss() && kind != kPlainContentKind)
    {
        // The panel first: a banner inside it plays its show on an active animator, and goes with
        // the panel when the boss falls or leaves.
        SetBossPanelShown(true);
        if (Object::op_Implicit(banner))
            banner->ShowEncounter(encounter);
        return;
    }
    // Set by a boss's defeat and not cleared in this class, so the flag is added at every later
    // start that gets this far. A boss of the plain content gets here too. Flag 11 is above
    // kLastExtraPrefabId, so OnIdAdded makes no prefab for it.
    if (bossSeen)
        Game::get_Progress()->get_IdFlags()->Add(kBossSeenFlag);
    SetBossPanelShown(false);
}

void RewardEffects::OnEncounterDefeated(Encounter* encounter)
{
    // Compared by identity: the anchor is used just for the very reward this encounter carries. If
    // another reward is held, or the anchor is gone, the call after this block drops it at the
    // origin.
    if (heldReward != nullptr && heldReward == encounter->reward && Object::op_Implicit(encounter->anchor))
    {
        EncounterReward* reward = heldReward;
        // Emptied first, or DropHeldReward below would drop the same reward again.
        heldReward = nullptr;
        DropReward(reward, encounter->anchor->get_position());
    }
    DropHeldReward();
    PlayCoinBurst(encounter->get_CoinCount());
    if (encounter->get_IsBoss())
        bossSeen = true;
    SetBossPanelShown(false);
}

void RewardEffects::OnEncounterTimedOut(Encounter* encounter)
{
    // Runs ahead of the boss test, because pickups are collected after any encounter that times
    // out.
    corvane::Required(dropLauncher).CollectAll();
    if (!encounter->get_IsBoss())
        return;
    if (Object::op_Implicit(bossWarning))
        bossWarning->Fire();
    SetBossPanelShown(false);
}

void RewardEffects::OnExtraEffect(float x, float y, bool hasPosition, double amount)
{
    ShowAmount(hasPosition, KestrumEngine::Vector2{x, y}, amountPrefabAt, amount);
}

void RewardEffects::OnIdAdded(int32_t id)
{
    if (id > kLastExtraPrefabId || !Object::op_Implicit(extraPrefab))
        return;
    // One more copy for each qualifying id; the copies are parented here and not tracked in a
    // field.
    auto* added = Object::Instantiate(extraPrefab);
    added->get_transform()->SetParent(get_transform(), false);
    // Set after the parenting, because a local position is relative to the parent: the copy sits
    // under this object as the prefab sits under its own.
    added->get_transform()->set_localPosition(extraPrefab->get_transform()->get_localPosition());
}

void RewardEffects::OnBossLeft(StagePlay*)
{
    corvane::Required(dropLauncher).CollectAll();
}

void RewardEffects::OnBundleGranted(RewardBundle* bundle)
{
    if (bundle == nullptr)
        return;
    if (bundle->coins > 0.0)
    {
        EncounterReward* reward = EncounterReward::New();
        reward->amount = bundle->coins;
        // The multiplier serves as the count hint, so DropCoins clamps it to 1..5: a multiplier of
        // 2 asks for 8 to 12 pickups and one of 0 still for 4 to 6. It does not change the amount.
        reward->coinCount = bundle->multiplier;
        DropReward(reward, corvane::Required(dropOrigin).get_position());
    }
    // Outside the coin test, so a bundle without coins still gives its items.
    RewardBundle::CreditItems(bundle);
}

void RewardEffects::RaiseCoinsCredited(double amount)
{
    // The event is null while nobody listens, and invoking it then would fail.
    if (CoinCredit::Credited != nullptr)
        CoinCredit::Credited->Invoke(amount);
}

// Calling finds handlers through this list, so one missing here is logged and never subscribed,
// though the code still compiles.
CORVANE_DEFINE_CLASS(
    RewardEffects, GameAssembly, "", "RewardEffects", corvane::kClassPublic,
    CORVANE_FIELD(canvas, corvane::kFieldPublic), CORVANE_FIELD(dropLauncher, corvane::kFieldPublic),
    CORVANE_FIELD(dropOrigin, corvane::kFieldPublic), CORVANE_FIELD(coinPickupPrefab, corvane::kFieldPublic),
    CORVANE_FIELD(itemPickupPrefab, corvane::kFieldPublic), CORVANE_FIELD(amountPrefab, corvane::kFieldPublic),
    CORVANE_FIELD(amountPrefabAt, corvane::kFieldPublic), CORVANE_FIELD(coinTarget, corvane::kFieldPublic),
    CORVANE_FIELD(amountArea, corvane::kFieldPublic), CORVANE_FIELD(coinCounter, corvane::kFieldPublic),
    CORVANE_FIELD(coinBurst, corvane::kFieldPublic), CORVANE_FIELD(bossPanel, corvane::kFieldPublic),
    CORVANE_FIELD(contentIndicator, corvane::kFieldPublic), CORVANE_FIELD(lockedButton, corvane::kFieldPublic),
    CORVANE_FIELD(banner, corvane::kFieldPublic), CORVANE_FIELD(bossWarning, corvane::kFieldPublic),
    CORVANE_FIELD(extraPrefab, corvane::kFieldPublic), CORVANE_FIELD(removedOnWake, corvane::kFieldPublic),
    CORVANE_FIELD(hiddenOnWake, corvane::kFieldPublic), CORVANE_FIELD(bossSeen, corvane::kFieldPrivate),
    CORVANE_FIELD(heldReward, corvane::kFieldPrivate), CORVANE_FIELD(owedAmount, corvane::kFieldPrivate),
    CORVANE_FIELD(uiLayer, corvane::kFieldPrivate), CORVANE_FIELD(rewardDroppedHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(defeatedHandler, corvane::kFieldPrivate), CORVANE_FIELD(timedOutHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(startedHandler, corvane::kFieldPrivate), CORVANE_FIELD(extraEffectHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(idAddedHandler, corvane::kFieldPrivate), CORVANE_FIELD(bossLeftHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(resetHandler, corvane::kFieldPrivate), CORVANE_FIELD(bundleHandler, corvane::kFieldPrivate),
    CORVANE_METHOD(Awake), CORVANE_METHOD(OnDestroy), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable),
    CORVANE_METHOD(DropCoins), CORVANE_METHOD(DropReward), CORVANE_METHOD(DropRewardAtScreen),
    CORVANE_METHOD(OnRewardDropped), CORVANE_METHOD(ShowAmount), CORVANE_METHOD(ShowCoinCounter),
    CORVANE_METHOD(PlayCoinBurst), CORVANE_METHOD(DropItems), CORVANE_METHOD(RefreshContentIndicator),
    CORVANE_METHOD(OnEncounterStarted), CORVANE_METHOD(OnEncounterDefeated), CORVANE_METHOD(OnEncounterTimedOut),
    CORVANE_METHOD(OnExtraEffect), CORVANE_METHOD(OnIdAdded), CORVANE_METHOD(OnBossLeft),
    CORVANE_METHOD(OnBundleGranted))
