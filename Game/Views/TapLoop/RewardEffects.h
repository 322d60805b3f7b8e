#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class AttachToAnchor;
class BossWarning;
class DropLauncher;
class Encounter;
class EncounterBanner;
class EncounterReward;
class LootDrop;
class RewardBundle;
class RunningCoinCounter;
class Selectable;
class StageGateToggle;
class StagePlay;
namespace KestrumEngine
{
class Camera;
class Canvas;
class Collider2D;
class Component;
class GameObject;
class ParticleSystem;
class Transform;
}

// The battle scene's rewards made visible: coins scattered as pickups from where they drop and
// credited when each pickup is collected, floating amounts credited after their delay, and the
// running total of the pickups a player taps. A defeated encounter's reward falls where the
// encounter stood (its anchor); any other dropped reward falls at the drop origin. It also brings
// in a boss (its banner and panel) and sees it off when the fight is won, lost or left. Scene
// pieces it shows (panel, banner, warning, indicator, burst, counter) are optional: a scene without
// one shows nothing there.
class RewardEffects : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RewardEffects, KestrumEngine::CorvaneBehaviour)

public:
    // Hides and removes the scene's wake-time pieces, locks the locked button and hears the
    // progress's resets until destroyed.
    void Awake();
    void OnDestroy();
    // Hears dropped encounter rewards, encounters starting, defeated or out of time, the tap
    // model's extra effects, new id flags, a boss leaving and granted bundles until disabled; disabling also stops
    // the floating amounts still waiting and credits them at once, without their announcements.
    void OnEnable();
    void OnDisable();

    // Splits the amount over 4 to 6 pickups per unit of the count hint (1 to 5), never more
    // pickups than whole coins; the first carries the remainder, so the pickups add up to the
    // amount. Nothing for an amount below 1.
    void DropCoins(int32_t countHint, double amount, KestrumEngine::Vector3 position);
    // The reward's coins, then one item pickup for each currency item of the reward.
    void DropReward(EncounterReward* reward, KestrumEngine::Vector3 position);
    // The reward dropped from the world point under the screen point (of the main camera).
    void DropRewardAtScreen(EncounterReward* reward, float x, float y);
    // Held until the encounter it belongs to announces its defeat (the encounter drops its reward
    // just before), so that it falls where that encounter stood.
    void OnRewardDropped(EncounterReward* reward);
    // A floating amount made from the prefab (at the screen point, or somewhere in the amount area
    // without one) that credits the coins after its delay, raising CoinsCredited once, twice
    // above 5 and three times above 12. Nothing for an amount of 0 or less; without a prefab the
    // coins are credited at once, announced once.
    void ShowAmount(bool hasScreenPosition, KestrumEngine::Vector2 screenPosition, AttachToAnchor* prefab,
                    double amount);
    // The running counter moves to the tapped pickup's place on the screen and adds its amount;
    // nothing in a scene without a counter.
    void ShowCoinCounter(double amount, KestrumEngine::Vector3 position);
    // From 3 coins on, the burst takes the current coin type's look and emits 100 particles per
    // coin past the first.
    void PlayCoinBurst(int32_t coinCount);
    // At least one pickup of the item pickup prefab, carrying the first item of the item table, at
    // the drop origin. They credit nothing: the item was given where it was won.
    void DropItems(int32_t count);
    // The content indicator's flag follows the current content's; false without content.
    void RefreshContentIndicator();
    // A boss of any content but the plain one comes in with its banner and the boss panel; any
    // other start hides the panel, and once a boss was seen marks that in the id flags.
    void OnEncounterStarted(Encounter* encounter);
    // A defeated encounter drops its held reward where it stood and bursts its coins; a boss is
    // remembered as seen. The boss panel goes.
    void OnEncounterDefeated(Encounter* encounter);
    // An encounter out of time leaves no pickup lying: the game collects them. A boss lost fires
    // the warning and takes the boss panel with it.
    void OnEncounterTimedOut(Encounter* encounter);
    // The tap model's extra coins float up from the tap, or from the amount area without one.
    void OnExtraEffect(float x, float y, bool hasPosition, double amount);
    // The extra prefab for each of the first id flags (3 or less) as it is added.
    void OnIdAdded(int32_t id);
    // A boss that left leaves no pickup lying.
    void OnBossLeft(StagePlay* play);
    // A granted bundle's coins fall at the drop origin, in as many pieces as its multiplier asks;
    // its currencies are credited at once.
    void OnBundleGranted(RewardBundle* bundle);

    static constexpr char kUiLayerName[] = "UI";
    static constexpr int32_t kMaxShownCount = 100;
    static constexpr int32_t kBurstMinimumCoins = 3;
    static constexpr int32_t kBurstParticlesPerCoin = 100;
    // The content whose bosses come in without a banner.
    static constexpr int32_t kPlainContentKind = 1;
    // Marked in the id flags at the first start after a boss was defeated.
    static constexpr int32_t kBossSeenFlag = 11;
    // The item dropped by DropItems.
    static constexpr int32_t kDroppedItemId = 1;
    static constexpr int32_t kLastExtraPrefabId = 3;

    KestrumEngine::Canvas* canvas = nullptr;
    DropLauncher* dropLauncher = nullptr;
    KestrumEngine::Transform* dropOrigin = nullptr;
    LootDrop* coinPickupPrefab = nullptr;
    LootDrop* itemPickupPrefab = nullptr;
    AttachToAnchor* amountPrefab = nullptr;
    AttachToAnchor* amountPrefabAt = nullptr;
    KestrumEngine::Object* coinTarget = nullptr;
    KestrumEngine::Collider2D* amountArea = nullptr;
    RunningCoinCounter* coinCounter = nullptr;
    KestrumEngine::ParticleSystem* coinBurst = nullptr;
    KestrumEngine::GameObject* bossPanel = nullptr;
    StageGateToggle* contentIndicator = nullptr;
    Selectable* lockedButton = nullptr;
    EncounterBanner* banner = nullptr;
    BossWarning* bossWarning = nullptr;
    KestrumEngine::GameObject* extraPrefab = nullptr;
    KestrumEngine::Object* removedOnWake = nullptr;
    KestrumEngine::Component* hiddenOnWake = nullptr;
    bool bossSeen = false;
    // The reward dropped whose encounter has not announced its defeat yet.
    EncounterReward* heldReward = nullptr;
    // What floating amounts shown still have to credit.
    double owedAmount = 0.0;
    int32_t uiLayer = -1;
    System::MulticastDelegate* rewardDroppedHandler = nullptr;
    System::MulticastDelegate* defeatedHandler = nullptr;
    System::MulticastDelegate* timedOutHandler = nullptr;
    System::MulticastDelegate* startedHandler = nullptr;
    System::MulticastDelegate* extraEffectHandler = nullptr;
    System::MulticastDelegate* idAddedHandler = nullptr;
    System::MulticastDelegate* bossLeftHandler = nullptr;
    System::MulticastDelegate* bundleHandler = nullptr;
    System::MulticastDelegate* resetHandler = nullptr;

private:
    static void RaiseCoinsCredited(double amount);
    // Drops the held reward, if any, at the drop origin.
    void DropHeldReward();
    void SetBossPanelShown(bool shown);
    // The canvas's camera for a pickup prefab on the UI layer; none for the others.
    KestrumEngine::Camera* CameraFor(LootDrop* prefab);
    corvane::Enumerator CreditAfterDelay(float delay, double amount);
    KestrumEngine::Vector3 AmountPosition(bool hasScreenPosition, KestrumEngine::Vector2 screenPosition);
};
