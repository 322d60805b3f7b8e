/*
 * Runs one fight from setup to its end: Init scales health and reward and builds the parts, Reset
 * heals and places them and activates, and Start lets damage through. Damage goes to the parts,
 * whose deaths come back through the static Died event to CheckDefeated and from there to Defeat.
 * A fight ends by defeat, timeout or abandonment, and these go through Deactivate first, so the
 * Deactivated event comes ahead of the event naming the outcome. The started and active flags
 * decide whether ordinary hits count and whether a defeat pays. The events and the part positions
 * are static and shared by all encounters.
 */
#include "Game/Model/Creatures/Common/Encounter.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/EncounterPart.h"
#include "Game/Model/Creatures/Common/EncounterTable.h"
#include "Game/Model/Creatures/Common/EncounterTimer.h"
#include "Game/Model/Creatures/Common/EnemyVisual.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/SceneFlow/RewardModifiers.h"
#include "Game/Model/Scenes/Rewards/EncounterReward.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Model/TapLoop/TapHit.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Math.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Random.h"

#include <algorithm>

namespace
{
// Reads the player's stat at the moment of the call. The rare reward stat therefore counts as it
// stood at Init, and the general reward stat as it stands at the defeat.
float EncounterStat(int32_t id)
{
    return Game::get_Progress()->get_Stats()->GetStat(id);
}

void RaiseEncounterEvent(EncounterEvent* event, Encounter* encounter)
{
    // The static events start out null, so raising one that has no handler has to be a no-op.
    if (event != nullptr)
        event->Invoke(encounter);
}

corvane::Array<KestrumEngine::Vector3>* DefaultPartPositions()
{
    auto* positions = corvane::Array<KestrumEngine::Vector3>::New(5);
    (*positions)[0] = {0.0f, 0.0f, 0.0f};
    (*positions)[1] = {20.0f, 0.0f, 13.0f};
    (*positions)[2] = {-20.0f, 0.0f, 11.0f};
    (*positions)[3] = {35.0f, 0.0f, 23.0f};
    (*positions)[4] = {-32.0f, 0.0f, 31.0f};
    return positions;
}
}

corvane::Array<KestrumEngine::Vector3>* Encounter::get_PartPositions()
{
    // The default places are built on first use; if SetPartPositions has already stored an array,
    // they are never built.
    if (PartPositions == nullptr)
        PartPositions = DefaultPartPositions();
    return PartPositions;
}

void EncounterEvent::Invoke(Encounter* encounter)
{
    // An object reference goes into the argument array as the pointer itself.
    void* arguments[] = {encounter};
    MulticastDelegate::Invoke(arguments);
}

void EncounterAmountEvent::Invoke(double amount)
{
    // A plain value goes in by address, unlike the object above. The address is that of the
    // parameter, so it holds only for the duration of this call.
    void* arguments[] = {&amount};
    MulticastDelegate::Invoke(arguments);
}

Encounter* Encounter::New(EncounterDefinition* definition, corvane::Object* context, int32_t stageKind, bool isBoss,
                          LootList* extraLoot, bool waveMember, int32_t indexInStage, double baseHealth,
                          double baseReward, double baseTime)
{
    auto* encounter = static_cast<Encounter*>(corvane::NewObject(corvane::ClassOf<Encounter>()));
    // Ordinary encounters get limit 0; they have no timer, and get_HealthPerSecond then divides by
    // 1.
    const double limit = isBoss ? Game::get_Progress()->get_Stats()->GetTimeLimit(baseTime) : 0.0;
    // The part health factor of 1.0 makes the parts start with their full share.
    encounter->Init(definition, context, stageKind, isBoss, extraLoot, waveMember, indexInStage, baseHealth, 1.0,
                    baseReward, limit);
    return encounter;
}

void Encounter::Init(EncounterDefinition* definitionValue, corvane::Object* contextValue, int32_t stageKindValue,
                     bool isBossValue, LootList* extraLootValue, bool waveMemberValue, int32_t indexValue,
                     double baseHealth, double partHealthFactor, double baseReward, double timeLimitValue)
{
    health = baseHealth;
    rewardAmount = baseReward;
    definition = definitionValue;
    extraLoot = extraLootValue;
    context = contextValue;
    stageKind = stageKindValue;
    isBoss = isBossValue;
    waveMember = waveMemberValue;
    indexInStage = indexValue;
    timeLimit = timeLimitValue;
    active = false;
    timer = nullptr;
    killedInstantly = false;
    defeated = false;
    if (definition == nullptr)
        corvane::Raise(nullptr);

    // Replaces the raw health stored above. With healthScale 2, rewardFactor 1.5, baseHealth 100
    // and baseReward 10, health becomes 200 and the reward 30, since the reward grows with the
    // health scale too.
    health = definition->healthScale * baseHealth;
    rewardAmount = definition->rewardFactor * definition->healthScale * baseReward;
    // The enabled flag selects the rare reward stat here; an encounter without it is still built
    // and fought.
    if (definition->enabled)
        rewardAmount *= static_cast<double>(EncounterStat(kRareRewardStat));
    const double roundedFactor = System::Math::Round(static_cast<double>(static_cast<float>(definition->rewardFactor)));
    // The rounded factor gives the coins, with at least one: 0.4 rounds to 0 and gives 1, 2.6
    // gives 3. The boss doubling comes after the minimum, so a boss has at least 2.
    coinCount = std::max(1, static_cast<int32_t>(roundedFactor));
    if (isBoss)
        coinCount *= 2;

    // Every part gets at least one point, so a small health over many parts adds up to more.
    totalHealth = 0.0;
    const int32_t count = definition->partCount;
    parts = PartArray::New(count);
    // The inner maximum keeps a definition without parts from dividing by zero.
    const double perPart = std::max(health / std::max(count, 1), 1.0);
    // perPart is the share a part is measured by, partHealth what it really holds. Health 100 over
    // 4 parts with factor 0.5 gives shares of 25 but parts holding 12.5.
    const double partHealth = std::max(perPart * partHealthFactor, 1.0);
    for (int32_t i = 0; i < count; ++i)
    {
        (*parts)[static_cast<size_t>(i)] = EncounterPart::New(EnemyVisualRegistry::Find(definition->visualKey), context,
                                                              isBoss, KeepsDeadParts(), partHealth, perPart);
        // Sums the shares, not the held health, so the part health factor does not change
        // totalHealth.
        totalHealth += perPart;
    }
    // The timer was cleared above, so encounters that are not bosses keep none and cannot time out
    // in Tick.
    if (isBoss)
        timer = EncounterTimer::New(timeLimit);
    // Each Init makes its own reward object, because PayReward later changes it in place.
    reward = EncounterReward::New();
    reward->amount = rewardAmount;
    reward->coinCount = coinCount;
    active = false;
    started = false;
}

void Encounter::Reset(KestrumEngine::Transform* parent)
{
    if (timer != nullptr)
        timer->Reset();
    for (int32_t i = 0; i < parts->get_Length(); ++i)
    {
        EncounterPart* part = (*parts)[static_cast<size_t>(i)];
        part->Heal();
        // Part i stands at position i, so the position array needs at least as many entries as
        // there are parts.
        const KestrumEngine::Vector3 place = (*get_PartPositions())[static_cast<size_t>(i)];
        part->SpawnView(parent, place.x, place.y, place.z);
    }
    started = false;
    // Does nothing if the encounter is still active, so a reset in mid-fight does not subscribe to
    // the part deaths twice.
    Activate();
}

void Encounter::Activate()
{
    if (active)
        return;
    active = true;
    // OnPartDied is found by its name and argument count, so renaming it means changing this text
    // too. The delegate is kept in a field because Deactivate has to disconnect the same one.
    partDiedHandler = System::MulticastDelegate::New(corvane::ClassOf<EncounterPartDied>(), this,
                                                     *corvane::ClassOf<Encounter>().FindMethod("OnPartDied", 1));
    // Died is shared by all parts of all encounters. The handler therefore ignores which part died
    // and checks its own parts again.
    EventSubscription::Connect(EncounterPart::Died, partDiedHandler);
}

void Encounter::Deactivate()
{
    if (!active)
        return;
    // Cleared before the event, so handlers see an inactive encounter and a nested call returns at
    // the check above.
    active = false;
    EventSubscription::Disconnect(EncounterPart::Died, partDiedHandler);
    RaiseEncounterEvent(Deactivated, this);
}

void Encounter::Start()
{
    started = true;
    if (timer != nullptr)
    {
        timer->Start();
        // A fight that begins while gameplay is locked starts its timer and pauses it at once, so
        // the lock does not use up the time limit.
        if (Game::get_Progress()->get_GameplayLocks()->get_IsLocked())
            timer->Pause();
    }
    for (EncounterPart* part : *parts)
        part->PlayIntro();
    RaiseEncounterEvent(Started, this);
}

void Encounter::Abandon()
{
    Deactivate();
    if (isBoss)
        Game::get_Progress()->get_KeyedCounts()->CountUp(kBossAbandonedCountKey);
    RaiseEncounterEvent(Abandoned, this);
}

void Encounter::TakeHit(int32_t kind, double damage)
{
    ApplyDamage(kind == 4, damage);
}

// ApplyDamage and ShowHitReaction scale through here; DamageFraction and the two Strike methods
// pass their amounts on unscaled.
double Encounter::ScaledForBoss(double damage)
{
    return isBoss && !KeepsDeadParts() ? damage * static_cast<double>(EncounterStat(kBossDamageStat)) : damage;
}

double Encounter::ApplyDamage(bool quiet, double damage)
{
    // This is the gate for ordinary hits. DistributeDamage has no such check, so its other callers
    // reach the parts in any state.
    if (!started || !active)
        return 0.0;
    return DistributeDamage(quiet, ScaledForBoss(damage));
}

// A hit that kills a part carries on to the next; one that does not is used up there.
double Encounter::DistributeDamage(bool quiet, double amount)
{
    double dealt = 0.0;
    for (EncounterPart* part : *parts)
    {
        // With three parts of 10, a hit of 25 kills two and leaves the third at 5. A killing hit
        // returns the health that was left, which can exceed the amount: 9.5 against 10 returns
        // 10, the rest becomes -0.5 and later parts ignore it. While the encounter is active, the
        // last death runs Defeat inside this call, before the loop ends.
        const double x = part->TakeDamage(quiet, amount);
        if (x > 0.0)
        {
            dealt += x;
            amount -= x;
        }
    }
    return dealt;
}

void Encounter::DamageFraction(float fraction)
{
    // The fraction is taken of the whole encounter's health and dealt to every part in full, with
    // no carrying over. With health 100 in 4 parts of 25, a fraction of 0.1 offers 10 to each
    // part, and the event reports 10, not 40.
    const double amount = health * static_cast<double>(std::clamp(fraction, 0.0f, 1.0f));
    for (EncounterPart* part : *parts)
        part->TakeDamage(false, amount);
    if (FractionDamaged != nullptr)
        FractionDamaged->Invoke(amount);
}

double Encounter::get_RemainingHealth()
{
    double remaining = 0.0;
    for (EncounterPart* part : *parts)
        remaining += part->get_HealthClamped();
    return remaining;
}

void Encounter::Tick(float)
{
    // Checked ahead of the timer, so a defeat in the same tick wins: it deactivates the encounter
    // and TimeOut then returns early. It also notices parts that ClearParts emptied without a
    // death event.
    CheckDefeated();
    if (timer != nullptr && timer->IsExpired())
    {
        // Dropped before TimeOut, so the expiry is handled once and TimedOut handlers already find
        // no timer.
        timer = nullptr;
        TimeOut();
    }
}

void Encounter::KillNow()
{
    if (!started || !active)
        return;
    // Set before the damage, because the Defeated event is raised inside KillAllParts and its
    // handlers may ask for the flag.
    killedInstantly = true;
    KillAllParts();
}

void Encounter::KillAllParts()
{
    // Leaves a wide margin over what the parts hold: a total of 100 gives 201. The amount still
    // passes the started and active check and the boss scaling.
    ApplyDamage(false, totalHealth * 2.0 + 1.0);
}

void Encounter::OnTapHit(TapHit* hit)
{
    TakeHit(hit->kind, hit->damage);
}

void Encounter::StrikeBossShare()
{
    // A boss with a total of 400 is offered 100, any other encounter its whole total.
    DistributeDamage(false, totalHealth * (isBoss ? 0.25 : 1.0));
}

double Encounter::StrikeCapped(double x)
{
    // The share is a lower bound for x. For a boss with a total of 1000, x of 50 is raised to
    // about 150, while 400 stays 400; for others the bound is the whole total.
    return DistributeDamage(false, std::max(totalHealth * (isBoss ? static_cast<double>(0.15f) : 1.0), x));
}

void Encounter::SetPartHealth(double x)
{
    totalHealth = 0.0;
    for (EncounterPart* part : *parts)
    {
        part->SetHealth(x);
        // Adds the new share even for a dead part, whose health stays 0, so the total covers all
        // parts and not just the living ones.
        totalHealth += part->get_BaseHealth();
    }
}

void Encounter::ClearParts()
{
    for (EncounterPart* part : *parts)
        part->Clear();
}

void Encounter::ShowHitReaction(double damage)
{
    if (damage <= 0.0)
        return;
    const double scaled = ScaledForBoss(damage);
    // Each living part shows the full amount; nothing is carried from part to part as in real
    // damage.
    for (EncounterPart* part : *parts)
        if (part->IsAlive())
            part->ShowHit(scaled);
}

void Encounter::PlayPartAnimation(corvane::String* stateName)
{
    for (EncounterPart* part : *parts)
        part->PlayState(stateName);
}

KestrumEngine::Vector2 Encounter::get_MaxVisualSize()
{
    KestrumEngine::Vector2 size{0.0f, 0.0f};
    for (EncounterPart* part : *parts)
    {
        EnemyVisual& look = corvane::Required(part->get_Visual());
        // Looks of 2 by 5 and 4 by 3 give 4 by 5, a size that no single part need have. Without
        // parts the result is zero.
        size = KestrumEngine::Vector2{std::max(size.x, look.size.x), std::max(size.y, look.size.y)};
    }
    return size;
}

void Encounter::OnPartDied(EncounterPart*)
{
    CheckDefeated();
}

void Encounter::CheckDefeated()
{
    // One living part is enough to go on. Null entries count as dead, and an encounter without
    // parts goes straight to Defeat.
    for (EncounterPart* part : *parts)
        if (part != nullptr && part->health > 0.0)
            return;
    Defeat();
}

void Encounter::Defeat()
{
    // CheckDefeated arrives here from death events and again from ticks; this check lets the
    // reward be paid once per activation.
    if (!active || !started)
        return;
    // Set before Deactivate, so handlers of Deactivated can already tell a defeat from another
    // ending.
    defeated = true;
    Deactivate();
    // The reward must have its final amount before it is dropped, and the Defeated event comes
    // after both.
    PayReward();
    EncounterReward::Drop(reward);
    RaiseEncounterEvent(Defeated, this);
}

void Encounter::FinishIfReady()
{
    if (!IsReadyToFinish() || finished)
        return;
    finished = true;
    // Calls Defeat directly, so living parts do not hold it back, though the encounter must still
    // be started and active to be paid.
    Defeat();
}

void Encounter::TimeOut()
{
    if (!active)
        return;
    // A timeout pays no reward; it deactivates, counts for a boss and raises TimedOut.
    Deactivate();
    if (isBoss)
        Game::get_Progress()->get_KeyedCounts()->CountUp(kBossTimedOutCountKey);
    RaiseEncounterEvent(TimedOut, this);
}

void Encounter::PayReward()
{
    if (isBoss)
        ApplyBossRewardModifiers();
    else
        ApplyRewardModifiers();
    AddExtraLoot();
    // Multiplies what the modifiers left, in place. An amount of 100 with a stat of 1.5 becomes
    // 150, and a second call would multiply again, so this belongs to a single defeat.
    reward->amount *= static_cast<double>(EncounterStat(kRewardStat));
}

void Encounter::ApplyBossRewardModifiers()
{
    RewardModifiers::ApplyBoss(reward, waveMember);
}

void Encounter::ApplyRewardModifiers()
{
    RewardModifiers::ApplyRegular(reward, waveMember, stageKind == 2);
}

void Encounter::AddExtraLoot()
{
    if (extraLoot != nullptr)
        reward->AddItems(extraLoot);
}

void Encounter::SetPartPositions(System::Collections::Generic::List<KestrumEngine::Transform*>* list)
{
    if (list == nullptr || list->get_Count() == 0)
        return;
    auto* positions = corvane::Array<KestrumEngine::Vector3>::New(list->get_Count());
    // Copies the positions as they are now; transforms that move later do not move the parts.
    for (int32_t i = 0; i < list->get_Count(); ++i)
        (*positions)[static_cast<size_t>(i)] = list->get_Item(i)->get_localPosition();
    // Replaces the places for all encounters, but bodies already standing stay put until their
    // next Reset.
    PartPositions = positions;
}

EncounterDefinition* Encounter::GetDefinition(int32_t index)
{
    return GameData::get_Instance()->encounterTable->GetByIndex(index);
}

corvane::String* Encounter::GetFirstText(EncounterDefinition* definition)
{
    return Localization::Get(GameDataLookup::RowOrRaise(definition->textKeys, 0));
}

corvane::String* Encounter::GetRandomText(EncounterDefinition* definition)
{
    // The length is read before RowOrRaise gets the array, so null has to be caught here first.
    if (definition->textKeys == nullptr)
        corvane::Raise(nullptr);
    const int32_t index = KestrumEngine::Random::Range(0, definition->textKeys->get_Length());
    return Localization::Get(GameDataLookup::RowOrRaise(definition->textKeys, index));
}

// These tables describe the classes to the runtime by member name. Activate looks up OnPartDied by
// name, so its entry has to stay in step with the method.
CORVANE_DEFINE_CLASS(EncounterEvent, GameAssembly, "", "EncounterEvent", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(Encounter*)>("Invoke"))
CORVANE_DEFINE_CLASS(EncounterAmountEvent, GameAssembly, "", "EncounterAmountEvent",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(double)>("Invoke"))
CORVANE_DEFINE_CLASS(
    Encounter, GameAssembly, "", "Encounter", corvane::kClassPublic, CORVANE_FIELD(definition, corvane::kFieldPrivate),
    CORVANE_FIELD(parts, corvane::kFieldPrivate), CORVANE_FIELD(reward, corvane::kFieldPrivate),
    CORVANE_FIELD(health, corvane::kFieldPrivate), CORVANE_FIELD(totalHealth, corvane::kFieldPrivate),
    CORVANE_FIELD(rewardAmount, corvane::kFieldPrivate), CORVANE_FIELD(active, corvane::kFieldPrivate),
    CORVANE_FIELD(started, corvane::kFieldPrivate), CORVANE_FIELD(isBoss, corvane::kFieldPrivate),
    CORVANE_FIELD(waveMember, corvane::kFieldPrivate), CORVANE_FIELD(timeLimit, corvane::kFieldPrivate),
    CORVANE_FIELD(coinCount, corvane::kFieldPrivate), CORVANE_FIELD(defeated, corvane::kFieldPrivate),
    CORVANE_FIELD(stageKind, corvane::kFieldPrivate), CORVANE_FIELD(extraLoot, corvane::kFieldPrivate),
    CORVANE_FIELD(context, corvane::kFieldPrivate), CORVANE_FIELD(indexInStage, corvane::kFieldPrivate),
    CORVANE_FIELD(timer, corvane::kFieldPrivate), CORVANE_FIELD(killedInstantly, corvane::kFieldPrivate),
    CORVANE_FIELD(anchor, corvane::kFieldPrivate), CORVANE_FIELD(partDiedHandler, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(Started, corvane::kFieldPublic), CORVANE_STATIC_FIELD(Defeated, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(TimedOut, corvane::kFieldPublic), CORVANE_STATIC_FIELD(Abandoned, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(Deactivated, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(FractionDamaged, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(PartPositions, corvane::kFieldPublic), CORVANE_METHOD(OnPartDied), CORVANE_METHOD(TakeHit),
    CORVANE_METHOD(KillNow), CORVANE_METHOD(Start), CORVANE_METHOD(Activate), CORVANE_METHOD(Deactivate),
    CORVANE_METHOD(ShowHitReaction), CORVANE_METHOD(PlayPartAnimation), CORVANE_METHOD(get_MaxVisualSize),
    CORVANE_FIELD(firstEndFlag, corvane::kFieldPublic), CORVANE_FIELD(secondEndFlag, corvane::kFieldPublic),
    CORVANE_FIELD(finished, corvane::kFieldPublic), CORVANE_METHOD(FinishIfReady))
