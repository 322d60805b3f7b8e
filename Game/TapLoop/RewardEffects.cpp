/*
 * Turns rewards into coin and item pickups, and coin amounts into floating numbers whose worth
 * reaches the wallet after a short delay. A dropped reward is first held, then released at the
 * defeated encounter's anchor or, failing that, at the drop origin. Pickups carry records that the
 * launcher calls back when they are tapped or collected. Shown amounts are added to a running debt
 * that their coroutines pay off, and disabling the component stops those coroutines and pays the
 * rest at once. The event handlers are connected while the component is enabled.
 */
#include "Game/TapLoop/RewardEffects.h"

#include "Game/Creatures/Common/Encounter.h"
#include "Game/Creatures/Progress/Game.h"
#include "Game/Creatures/Progress/PlayerProgress.h"
#include "Game/Creatures/Wallet/Wallet.h"
#include "Game/GameAssembly.h"
#include "Game/SceneFlow/CoinTypes.h"
#include "Game/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Scenes/Rewards/EncounterReward.h"
#include "Game/Scenes/Views/AttachToAnchor.h"
#include "Game/Scenes/Views/DropLauncher.h"
#include "Game/Scenes/Views/LootDrop.h"
#include "Game/Scenes/Views/RunningCoinCounter.h"
#include "Game/Services/EventSubscription.h"
#include "Game/TapLoop/CoinType.h"
#include "Game/TapLoop/CoinTypeLook.h"
#include "Game/TapLoop/Currency.h"
#include "Game/TapLoop/PickupRecords.h"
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

#include <algorithm>
#include <cmath>

using KestrumEngine::Object;
using KestrumEngine::Vector3;

namespace
{
// Binds a method of the target by its name and argument count. The lookup result is dereferenced
// unchecked, so the pair must match a method of the target's own class; renaming a handler means
// changing the string too.
template<class Delegate>
Delegate* Calling(corvane::Object* target, const char* method, int arguments)
{
    return static_cast<Delegate*>(System::MulticastDelegate::New(corvane::ClassOf<Delegate>(), target,
                                                                 *target->GetClass().FindMethod(method, arguments)));
}
}

void CoinsCreditedHandler::Invoke()
{
    MulticastDelegate::Invoke(nullptr);
}

void RewardEffects::Awake()
{
    // DropReward compares the item prefab's layer with this index to choose a camera, so the
    // lookup has to come before the first drop.
    uiLayer = KestrumEngine::LayerMask::NameToLayer(corvane::String::New(kUiLayerName));
}

void RewardEffects::OnEnable()
{
    // The delegates are made on the first enable and kept, so OnDisable disconnects the same
    // objects that were connected, however often the component is switched on and off.
    if (rewardDroppedHandler == nullptr)
        rewardDroppedHandler = Calling<EncounterRewardDropped>(this, "OnRewardDropped", 1);
    EventSubscription::Connect(EncounterReward::Dropped, rewardDroppedHandler);
    if (defeatedHandler == nullptr)
    {
        // These two are created as a pair, which is why testing the first one is enough.
        defeatedHandler = Calling<EncounterEvent>(this, "OnEncounterDefeated", 1);
        timedOutHandler = Calling<EncounterEvent>(this, "OnEncounterTimedOut", 1);
    }
    EventSubscription::Connect(Encounter::Defeated, defeatedHandler);
    EventSubscription::Connect(Encounter::TimedOut, timedOutHandler);
}

void RewardEffects::OnDisable()
{
    // A reward still waiting for its defeat event is dropped now, since the handlers that would
    // release it are about to be disconnected.
    DropHeldReward();
    EventSubscription::Disconnect(EncounterReward::Dropped, rewardDroppedHandler);
    EventSubscription::Disconnect(Encounter::Defeated, defeatedHandler);
    EventSubscription::Disconnect(Encounter::TimedOut, timedOutHandler);
    // The coroutines must stop before the debt is paid: one that was still waiting would otherwise
    // credit its share a second time.
    StopAllCoroutines();
    // The floating amounts still waiting are owed all the same: the scene may be closing.
    if (owedAmount > 0.0)
        CreditCoins(owedAmount);
    // Back to zero so that a later enable starts without debt and the same sum cannot be paid
    // again.
    owedAmount = 0.0;
}

// Shared by the delayed credit and the final payment in OnDisable. The balance changes first, then
// the wallet is marked dirty with the store delay.
void RewardEffects::CreditCoins(double amount)
{
    Wallet* wallet = Game::get_Progress()->get_Wallet();
    wallet->get_Coins()->Add(amount);
    wallet->MarkDirty(kStoreDelaySeconds);
}

// Splits an amount over several coin pickups whose records add up to it again. With a hint of 3
// and a draw of 5 there are at most 15 pickups; an amount of 100 then gives 14 coins of 6 and a
// first coin of 16.
void RewardEffects::DropCoins(int32_t countHint, double amount, Vector3 position)
{
    if (amount <= 0.0)
        return;
    const int32_t perHint = KestrumEngine::Random::Range(4, 7);
    // The hint is held to 1 through 5, so 0 counts as 1 and 9 counts as 5.
    const double most = static_cast<double>(perHint) * std::clamp(countHint, 1, 5);
    // Never more pickups than whole units in the amount, so every coin is worth at least 1: an
    // amount of 7.5 gives at most 7 pickups.
    const double count = most < amount ? most : std::trunc(amount);
    // An amount below 1 truncates to a count of 0 and drops nothing, which also keeps the division
    // below from dividing by zero.
    if (count < 1.0)
        return;
    const double each = std::floor(amount / count);
    // The first coin takes what rounding down left over, fractions included: 7.5 over 7 pickups is
    // 1.5 and six times 1.
    const double first = amount - each * (count - 1.0);
    CoinType* type = CoinTypes::GetCurrent(CoinTypes::get_Table());
    KestrumEngine::Camera* camera = corvane::Required(canvas).get_worldCamera();
    auto* sprite = static_cast<KestrumEngine::Sprite*>(type->icon);
    for (int32_t i = 0; i < static_cast<int32_t>(count); ++i)
    {
        // Each pickup gets its own record, because the record is the target of both callbacks and
        // holds that coin's share.
        CoinPickupRecord* record = CoinPickupRecord::New(i == 0 ? first : each, this);
        LootDrop* pickup = corvane::Required(dropLauncher)
                               .Launch(coinPickupPrefab, camera, sprite, coinTarget, record,
                                       Calling<LootDropTappedAt>(record, "OnTappedAt", 1),
                                       Calling<LootDropCollectedCallback>(record, "OnCollected", 0), position);
        if (pickup == nullptr)
            return;
        // The look component is optional; a prefab without one keeps the sprite handed to the
        // launcher.
        auto* look = pickup->GetComponent<CoinTypeLook>();
        if (Object::op_Implicit(look))
            look->Apply(type);
    }
}

void RewardEffects::DropReward(EncounterReward* reward, Vector3 position)
{
    DropCoins(reward->coinCount, reward->amount, position);
    // A reward without items needs no item pickup.
    if (reward->items == nullptr || reward->items->get_Count() == 0)
        return;
    // An item prefab on the UI layer is launched with the canvas camera; one on another layer gets
    // no camera.
    KestrumEngine::Camera* camera = corvane::Required(itemPickupPrefab).get_gameObject()->get_layer() == uiLayer
                                        ? canvas->get_worldCamera()
                                        : nullptr;
    for (int32_t i = 0; i < reward->items->get_Count(); ++i)
    {
        // Entries that are null or of another type are skipped, and the remaining items still
        // drop.
        auto* item = dynamic_cast<CurrencyDefinition*>(reward->items->get_Item(i));
        if (item == nullptr)
            continue;
        ItemPickupRecord* record = ItemPickupRecord::New(item);
        // Items pass no tap callback, so their record is called on collection alone, unlike coins,
        // which also report the tap position.
        dropLauncher->Launch(itemPickupPrefab, camera, nullptr, nullptr, record, nullptr,
                             Calling<LootDropCollectedCallback>(record, "OnCollected", 0), position);
    }
}

void RewardEffects::DropRewardAtScreen(EncounterReward* reward, float x, float y)
{
    DropReward(reward, corvane::Required(KestrumEngine::Camera::get_main()).ScreenToWorldPoint(Vector3{x, y, 0.0f}));
}

// Holds the reward until an encounter's defeat tells where it should fall. One that is still held
// is dropped first, so two rewards in a row do not overwrite each other.
void RewardEffects::OnRewardDropped(EncounterReward* reward)
{
    DropHeldReward();
    heldReward = reward;
}

void RewardEffects::DropHeldReward()
{
    // The field is cleared before the drop, so a call arriving meanwhile finds nothing held and
    // the reward falls once.
    EncounterReward* reward = heldReward;
    heldReward = nullptr;
    if (reward != nullptr)
        DropReward(reward, corvane::Required(dropOrigin).get_position());
}

// Shows a floating number and promises its amount to the wallet. The label is rounded but the
// credit is not: 12.3 shows as 12 and pays 12.3.
void RewardEffects::ShowAmount(bool hasScreenPosition, KestrumEngine::Vector2 screenPosition, AttachToAnchor* prefab,
                               double amount)
{
    if (amount <= 0.0)
        return;
    const Vector3 position = AmountPosition(hasScreenPosition, screenPosition);
    auto* shown =
        static_cast<AttachToAnchor*>(Object::Instantiate(prefab, position, KestrumEngine::Quaternion::get_identity()));
    shown->get_transform()->SetParent(get_transform(), true);
    // The cap is applied while the value is still a double, because a large amount would not fit
    // the 32-bit integer it is cast to.
    const double count = std::min(System::Math::Round(amount), static_cast<double>(kMaxShownCount));
    shown->Refresh(OptionalInt{static_cast<int32_t>(count), true});
    // The debt is recorded before the coroutine starts, so OnDisable can pay the amount at any
    // moment of the wait.
    owedAmount += amount;
    StartCoroutine(CreditAfterDelay(shown->delay, amount));
}

// Places the number under the given screen point or, without one, at a random spot inside the
// amount area.
Vector3 RewardEffects::AmountPosition(bool hasScreenPosition, KestrumEngine::Vector2 screenPosition)
{
    if (hasScreenPosition)
    {
        Vector3 world = corvane::Required(corvane::Required(canvas).get_worldCamera())
                            .ScreenToWorldPoint(Vector3{screenPosition.x, screenPosition.y, 0.0f});
        world.z = -1.0f;
        return world;
    }
    const KestrumEngine::Bounds area = corvane::Required(amountArea).get_bounds();
    const float u = KestrumEngine::Random::get_value();
    const float v = KestrumEngine::Random::get_value();
    const Vector3 extents = area.get_extents();
    // Maps each random value from 0 through 1 to an offset from -1 to 1 times the extent: 0.25
    // lands half an extent left of or below the centre.
    Vector3 point = area.get_center() + Vector3{extents.x * (2.0f * u - 1.0f), extents.y * (2.0f * v - 1.0f), 0.0f};
    point.z = -0.1f;
    return point;
}

// Pays an amount once after the delay and raises the event one to three times by size: 5 raises it
// once, 8 twice and 20 three times, 0.1 seconds apart.
corvane::Enumerator RewardEffects::CreditAfterDelay(float delay, double amount)
{
    co_yield KestrumEngine::WaitForSeconds::New(delay);
    // Listeners are told before the coins are added, so a balance read inside the first event does
    // not yet include this amount.
    RaiseCoinsCredited();
    // The amount leaves the debt just before it is credited. If the component is disabled during
    // the later waits, only repeat events are lost.
    owedAmount -= amount;
    CreditCoins(amount);
    if (amount <= 5.0)
        co_return;
    co_yield KestrumEngine::WaitForSeconds::New(0.1f);
    RaiseCoinsCredited();
    if (amount <= 12.0)
        co_return;
    co_yield KestrumEngine::WaitForSeconds::New(0.1f);
    RaiseCoinsCredited();
}

void RewardEffects::ShowCoinCounter(double amount, Vector3 position)
{
    // A scene without a running counter shows none; the tapped pickup is still collected.
    if (!Object::op_Implicit(coinCounter))
        return;
    // The pickup is seen by the main camera and the counter by the canvas camera, so the position
    // goes through screen space to put the counter where the coin appears.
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
    // Stopped first so that a burst still running starts over instead of carrying on.
    coinBurst->Stop(true);
    coinBurst->Play(true);
    // The emitted number covers the coins beyond the first: 4 coins give three times the particles
    // per coin.
    coinBurst->Emit(kBurstParticlesPerCoin * coinCount - kBurstParticlesPerCoin);
}

void RewardEffects::OnEncounterDefeated(Encounter* encounter)
{
    // The anchor is used only if the held reward is this encounter's own and the anchor still
    // exists.
    if (heldReward != nullptr && heldReward == encounter->reward && Object::op_Implicit(encounter->anchor))
    {
        EncounterReward* reward = heldReward;
        // Cleared here so that the DropHeldReward call below, meant for a reward that did not
        // match, does not drop it again.
        heldReward = nullptr;
        DropReward(reward, encounter->anchor->get_position());
    }
    DropHeldReward();
    PlayCoinBurst(encounter->get_CoinCount());
    if (encounter->get_IsBoss())
        bossSeen = true;
}

void RewardEffects::OnEncounterTimedOut(Encounter*)
{
    // Pickups still out are collected when time runs out, rather than left waiting for a tap.
    corvane::Required(dropLauncher).CollectAll();
}

void RewardEffects::RaiseCoinsCredited()
{
    // The event is static and stays null until something subscribes.
    if (CoinsCredited != nullptr)
        CoinsCredited->Invoke();
}

CORVANE_DEFINE_CLASS(CoinsCreditedHandler, GameAssembly, "", "CoinsCreditedHandler",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void()>("Invoke"))
CORVANE_DEFINE_CLASS(
    RewardEffects, GameAssembly, "", "RewardEffects", corvane::kClassPublic,
    CORVANE_FIELD(canvas, corvane::kFieldPublic), CORVANE_FIELD(dropLauncher, corvane::kFieldPublic),
    CORVANE_FIELD(dropOrigin, corvane::kFieldPublic), CORVANE_FIELD(coinPickupPrefab, corvane::kFieldPublic),
    CORVANE_FIELD(itemPickupPrefab, corvane::kFieldPublic), CORVANE_FIELD(amountPrefab, corvane::kFieldPublic),
    CORVANE_FIELD(amountPrefabAt, corvane::kFieldPublic), CORVANE_FIELD(coinTarget, corvane::kFieldPublic),
    CORVANE_FIELD(amountArea, corvane::kFieldPublic), CORVANE_FIELD(coinCounter, corvane::kFieldPublic),
    CORVANE_FIELD(coinBurst, corvane::kFieldPublic), CORVANE_FIELD(bossSeen, corvane::kFieldPrivate),
    CORVANE_FIELD(heldReward, corvane::kFieldPrivate), CORVANE_FIELD(owedAmount, corvane::kFieldPrivate),
    CORVANE_FIELD(uiLayer, corvane::kFieldPrivate), CORVANE_FIELD(rewardDroppedHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(defeatedHandler, corvane::kFieldPrivate), CORVANE_FIELD(timedOutHandler, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(CoinsCredited, corvane::kFieldPublic), CORVANE_METHOD(Awake), CORVANE_METHOD(OnEnable),
    CORVANE_METHOD(OnDisable), CORVANE_METHOD(DropCoins), CORVANE_METHOD(DropReward),
    CORVANE_METHOD(DropRewardAtScreen), CORVANE_METHOD(OnRewardDropped), CORVANE_METHOD(ShowAmount),
    CORVANE_METHOD(ShowCoinCounter), CORVANE_METHOD(PlayCoinBurst), CORVANE_METHOD(OnEncounterDefeated),
    CORVANE_METHOD(OnEncounterTimedOut))
