/*
 * Turns taps, hero damage, bursts and stored boost damage into damage on the encounter. Manual and
 * automatic taps meet in Tap, pass through DeliverHit and leave by the static HitDelivered event,
 * while Tick and the burst strike the Encounter directly. Initialise connects the handlers that
 * Release disconnects. Tick refreshes the modifier flags the other methods read and announces a
 * pending burst, which OnModifierStarted created and BurstStrike spends when the scene signals.
 * Taps and ticks use tapUpgrade without testing it, so Load, Reset or Initialise has to come
 * first.
 */
#include "Game/Model/TapLoop/TapModel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/OnceSignals.h"
#include "Game/Model/Creatures/Common/SceneSignals.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Progress/ModelCapabilities.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/PlayerStatistics.h"
#include "Game/Model/Screens/StickerRewards.h"
#include "Game/Model/Screens/TapUpgrade.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatModifier.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Model/TapLoop/StageRun.h"
#include "Game/Model/TapLoop/TapHit.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Services/Time.h"

#include <cmath>

namespace
{
constexpr char kNoValueTableMessage[] = "No value table is loaded: critical taps deal the damage of a plain tap.";

corvane::String* TapStoreKey()
{
    return corvane::String::New(TapModel::kStoreKey);
}

// An inactive modifier and one never registered count alike.
bool IsModifierActive(StatModifier* modifier)
{
    return modifier != nullptr && modifier->get_IsActive();
}

// A missing modifier or definition reads as 0. For the callers that means a one-shot strike of 0
// damage, a burst that ends after its first strike, and a boost with no storing time.
double ModifierDefinitionValue(StatModifier* modifier)
{
    return modifier != nullptr && modifier->get_Definition() != nullptr ? modifier->get_Definition()->value : 0.0;
}
}

void TapHitEvent::Invoke(TapHit* hit)
{
    // The object goes into the array as the pointer itself, whereas the plain values in the other
    // Invoke methods go in by address.
    void* arguments[] = {hit};
    MulticastDelegate::Invoke(arguments);
}

void TapAmountEvent::Invoke(double amount)
{
    void* arguments[] = {&amount};
    MulticastDelegate::Invoke(arguments);
}

void TapExtraEffectEvent::Invoke(float x, float y, bool hasPosition, double amount)
{
    // The order must stay x, y, hasPosition, amount, as in the Invoke signature registered for
    // this class below.
    void* arguments[] = {&x, &y, &hasPosition, &amount};
    MulticastDelegate::Invoke(arguments);
}

void TapModel::Write()
{
    get_Store()->Set<TapUpgrade*>(TapStoreKey(), tapUpgrade);
}

void TapModel::Load()
{
    TapUpgrade* stored = get_Store()->Get<TapUpgrade*>(TapStoreKey(), nullptr);
    if (stored == nullptr)
    {
        tapUpgrade = TapUpgrade::New();
        return;
    }
    // A stored upgrade keeps its level and tier; its price and damage come from the data.
    stored->LoadDefinition();
    // The level damage is computed after the definition has been loaded, so that it rests on the
    // current data and not on what was stored.
    stored->damage = stored->GetLevelDamage();
    tapUpgrade = stored;
}

void TapModel::Delete()
{
    get_Store()->DeleteKey<TapUpgrade*>(TapStoreKey());
    tapUpgrade = TapUpgrade::New();
}

// Only the upgrade in memory is replaced. The stored one stays until Write overwrites it, whereas
// Delete removes it as well.
void TapModel::Reset()
{
    tapUpgrade = TapUpgrade::New();
}

void TapModel::Initialise()
{
    // An upgrade that Load has already set is kept; a fresh one is made only when there is none.
    if (tapUpgrade == nullptr)
        tapUpgrade = TapUpgrade::New();
    // Handlers are looked up by name and parameter count, and the result is dereferenced at once.
    // Each name must therefore match a method registered for TapModel at the end of the file, so
    // renaming a handler means changing both places.
    const corvane::Class& self = corvane::ClassOf<TapModel>();
    modifierHandler = System::MulticastDelegate::New(corvane::ClassOf<StatModifierStarted>(), this,
                                                     *self.FindMethod("OnModifierStarted", 1));
    fractionHandler = System::MulticastDelegate::New(corvane::ClassOf<EncounterAmountEvent>(), this,
                                                     *self.FindMethod("OnEncounterDamaged", 1));
    startedHandler =
        System::MulticastDelegate::New(corvane::ClassOf<EncounterEvent>(), this, *self.FindMethod("TryStartBurst", 1));
    signalHandler =
        System::MulticastDelegate::New(corvane::ClassOf<SceneSignalled>(), this, *self.FindMethod("BurstStrike", 1));
    onceSignalHandler =
        System::MulticastDelegate::New(corvane::ClassOf<SceneSignalled>(), this, *self.FindMethod("OneShotStrike", 1));
    // The delegates are kept in fields because Release has to hand the same objects to Disconnect.
    EventSubscription::Connect(StatModifier::Started, modifierHandler);
    EventSubscription::Connect(Encounter::FractionDamaged, fractionHandler);
    EventSubscription::Connect(Encounter::Started, startedHandler);
    EventSubscription::Connect(SceneSignals::Signalled, signalHandler);
    EventSubscription::Connect(OnceSignals::Signalled, onceSignalHandler);
    stageCompletedHandler = System::MulticastDelegate::New(corvane::ClassOf<StageCompletedEvent>(), this,
                                                           *self.FindMethod("OnStageCompleted", 1));
    EventSubscription::Connect(ActiveContent::StageCompleted, stageCompletedHandler);
}

void TapModel::Release()
{
    EventSubscription::Disconnect(StatModifier::Started, modifierHandler);
    EventSubscription::Disconnect(Encounter::FractionDamaged, fractionHandler);
    EventSubscription::Disconnect(Encounter::Started, startedHandler);
    EventSubscription::Disconnect(SceneSignals::Signalled, signalHandler);
    EventSubscription::Disconnect(OnceSignals::Signalled, onceSignalHandler);
    EventSubscription::Disconnect(ActiveContent::StageCompleted, stageCompletedHandler);
}

void TapModel::OnStageCompleted(StageRef*)
{
    // The completed play is still the content's current one while its completion is raised.
    if (ActiveContent::instance != nullptr && ActiveContent::instance->get_CurrentMode() == StageRun::kWavesMode)
        StickerRewards::UnlockStagePacks();
}

double TapModel::get_Damage()
{
    return tapUpgrade->get_Damage();
}

double TapModel::get_CritMultiplier()
{
    if (!critMultiplierRead)
    {
        // The flag is set before the lookup, so a missing table is logged once and the factor then
        // stays 1 for the life of this model.
        critMultiplierRead = true;
        GameData* data = GameData::get_Instance();
        if (data != nullptr && data->tuningTable != nullptr)
            critMultiplier = data->tuningTable->criticalHitMultiplier;
        else
        {
            GameLog::Error(corvane::String::New(kNoValueTableMessage));
            critMultiplier = 1.0;
        }
    }
    return critMultiplier;
}

void TapModel::ReportTap(float x, float y)
{
    Tap(false, true, x, y, 1.0);
    // The count does not depend on the hit: a tap made while gameplay is locked deals nothing but
    // is still counted.
    get_Progress()->get_TimedState()->CountTap();
}

void TapModel::Tap(bool automatic, bool hasPosition, float x, float y, double multiplier)
{
    if (get_Progress()->get_GameplayLocks()->get_IsLocked())
        return;
    // With an upgrade damage of 10, a multiplier of 1 and a critical factor of 5, a critical tap
    // carries 50 and a plain one 10.
    double damage = get_Damage() * multiplier;
    const bool critical = IsCritical();
    if (critical)
        damage *= get_CritMultiplier();
    TapHit* hit = TapHit::New(automatic ? 2 : 1, automatic, damage);
    hit->critical = critical;
    // Without a position the hit keeps 0, 0, the same values RaiseExtraEffect sends in that case.
    if (hasPosition)
    {
        hit->screenX = x;
        hit->screenY = y;
    }
    DeliverHit(hit);
    if (critical && CriticalHit != nullptr)
        CriticalHit->Invoke();
    // The effect is worked out from the local damage, which includes the critical factor but not
    // the automatic-hit factor that DeliverHit applies to the hit itself.
    if (extraEffectActive)
        RaiseExtraEffect(hasPosition, x, y, damage);
}

// The hit is changed in place, so TapDamage and HitDelivered listeners see the scaled damage. When
// HitDelivered has no listener, nothing is added to the recent damage and TapDamage is not raised
// either.
void TapModel::DeliverHit(TapHit* hit)
{
    if (hit == nullptr || HitDelivered == nullptr)
        return;
    // Scaling comes before the recent damage is recorded, so the upgrade counts what is delivered:
    // 10 with a stat of 1.5 is recorded as 15. The test is on the automatic flag and not on the
    // kind, so a one-shot strike is scaled too.
    if (hit->automatic)
        hit->damage *= static_cast<double>(get_Progress()->get_Stats()->GetStat(kAutomaticHitStat));
    // The halted lock is tested just for hits that are not taps. Taps made through Tap have
    // already passed its own lock test.
    if (hit->IsTap())
    {
        tapUpgrade->AddRecentDamage(hit->damage);
        if (TapDamage != nullptr)
            TapDamage->Invoke(hit);
    }
    else if (get_Progress()->get_GameplayLocks()->halted)
        return;
    HitDelivered->Invoke(hit);
}

// The range of the draw includes 1, and the comparison is strict: a chance of 1 still misses
// a draw of exactly 1.
bool TapModel::IsCritical()
{
    // The stat holds the chance plus one: 1.25 gives 0.25, so a draw of 0.2 is critical and one of
    // 0.3 is not.
    return GameDataLookup::NextRandomValue() < get_Progress()->get_Stats()->GetStat(kCriticalStat) - 1.0f;
}

void TapModel::AutoTaps(int32_t n, double multiplier)
{
    if (n <= 0)
        return;
    // The n taps are folded into one multiplier, so they share a single critical draw and raise
    // each event at most once. Three taps with a multiplier of 1 and a factor of 2 become one hit
    // worth 6 taps.
    Tap(true, false, 0.0f, 0.0f, n * multiplier * get_Progress()->get_Stats()->GetAutoTapDamageFactor());
}

// Callers test extraEffectActive themselves; this method checks only that someone listens.
void TapModel::RaiseExtraEffect(bool hasPosition, float x, float y, double amount)
{
    if (ExtraEffect == nullptr)
        return;
    PlayerStats* stats = get_Progress()->get_Stats();
    StatModifier* modifier = stats->GetModifier(kExtraEffectModifier);
    const double value = modifier != nullptr ? static_cast<double>(modifier->get_Value()) : 0.0;
    // The product is rounded up to a whole amount: a value of 0.5, factors of 1 and 1.5 and an
    // amount of 7 give 5.25, sent as 6. Without the modifier the effect is 0, but the event is
    // still raised.
    const double effect = std::ceil(value * static_cast<double>(stats->GetStat8()) *
                                    static_cast<double>(stats->GetStat(kExtraEffectStat)) * amount);
    ExtraEffect->Invoke(hasPosition ? x : 0.0f, hasPosition ? y : 0.0f, hasPosition, effect);
}

void TapModel::OnHeroAttack(HeroState* hero)
{
    // A hero at level 0 has no attack to report, so neither the event nor the extra effect is
    // raised.
    if (hero == nullptr || hero->get_Level() <= 0)
        return;
    if (HeroAttacked != nullptr)
        HeroAttacked->Invoke(hero);
    if (extraEffectActive)
    {
        double gain = 0.0;
        RaiseExtraEffect(false, 0.0f, 0.0f, hero->GetDamage(gain));
    }
}

void TapModel::Tick(float seconds)
{
    PlayerStats* stats = get_Progress()->get_Stats();
    tapUpgrade->Update(stats, seconds);
    // Both flags are recomputed on each tick, so a value given through set_ExtraEffectActive or
    // set_BoostActive lasts only until the next one.
    extraEffectActive = IsModifierActive(stats->GetModifier(kExtraEffectModifier));
    StatModifier* boost = stats->GetModifier(kBoostModifier);
    boostActive = IsModifierActive(boost);
    // Tried on each tick while the burst has never been announced or its last strike missed. After
    // a strike that landed neither holds, and the next announcement comes from TryStartBurst when
    // an encounter starts.
    if (burst != nullptr && (!burst->started || burst->waiting))
        StartBurst();

    StatModifier* tapper = stats->GetModifier(kAutoTapperModifier);
    // This runs ahead of the lock test below. While gameplay is locked the time is still used up
    // and Tap drops the hits, so no backlog of taps breaks out when the lock ends.
    if (IsModifierActive(tapper))
    {
        autoTapTime += KestrumEngine::Time::get_deltaTime();
        // The modifier's value is taps per second. At 4 the interval is 0.25, so 0.6 seconds
        // gathered give 2 taps and leave 0.1 for later ticks; a slow frame therefore loses no
        // taps.
        const float interval = 1.0f / tapper->get_Value();
        if (interval < autoTapTime)
        {
            const int32_t n = static_cast<int32_t>(std::floor(autoTapTime / interval));
            autoTapTime -= interval * n;
            AutoTaps(n, 1.0);
        }
    }

    Encounter* encounter = ActiveContent::get_Instance()->Query();
    // Returning here also holds back the boost: what it has stored stays until a tick finds an
    // encounter and no lock.
    if (encounter == nullptr || get_Progress()->get_GameplayLocks()->get_IsLocked())
        return;
    HeroRoster* heroes = get_Progress()->get_Heroes();
    encounter->TakeHit(4, seconds * heroes->GetTotalDamage());
    // boostActive implies that boost is not null, which is what allows its value to be read here.
    if (boostActive)
    {
        // Hero damage is stored on top of the continuous hit above, not taken from it: a base of
        // 100 per second and a value of 2 store 20 in a tick of 0.1 seconds.
        boostTotal += seconds * (heroes->GetTotalBaseDamage() * boost->get_Value());
        boostTime += seconds;
    }
    // Two ways to release: the storing time has passed the definition's value, or the modifier has
    // gone inactive with damage still stored.
    if (boostTime > ModifierDefinitionValue(boost) || (!boostActive && boostTotal > 0.0))
        ReleaseBoost(encounter);
}

// The hit, the extra effect and the event all carry the same stored amount. Both counters are then
// cleared, as otherwise the next tick would release that damage again.
void TapModel::ReleaseBoost(Encounter* encounter)
{
    const double released = boostTotal;
    encounter->TakeHit(0, released);
    if (extraEffectActive)
        RaiseExtraEffect(false, 0.0f, 0.0f, released);
    if (BoostReleased != nullptr)
        BoostReleased->Invoke(released);
    boostTotal = 0.0;
    boostTime = 0.0f;
}

void TapModel::OnModifierStarted(StatModifier* modifier)
{
    // StatModifier::Started is raised for other modifiers too; the definition's stat id picks out
    // the burst ones.
    if (modifier == nullptr || modifier->get_Definition() == nullptr ||
        modifier->get_Definition()->statId != kBurstStat)
        return;
    // A new burst replaces one still in progress, together with the damage that one had left.
    burst = static_cast<TapBurst*>(corvane::NewObject(corvane::ClassOf<TapBurst>()));
    burst->modifier = modifier;
    // The whole pool is fixed at the start: a base damage of 100 and a value of 3 give 300,
    // whatever the heroes gain later.
    burst->remaining = get_Progress()->get_Heroes()->GetTotalBaseDamage() * modifier->get_Value();
}

void TapModel::OnEncounterDamaged(double amount)
{
    if (extraEffectActive)
        RaiseExtraEffect(false, 0.0f, 0.0f, amount);
}

void TapModel::TryStartBurst(corvane::Object*)
{
    Encounter* encounter = ActiveContent::get_Instance()->Query();
    if (burst != nullptr && !get_Progress()->get_GameplayLocks()->get_IsLocked() && encounter != nullptr &&
        encounter->get_IsRunning())
        StartBurst();
}

// Checked both when a strike is announced and when it lands, since a lock or the end of the
// encounter can come in between.
bool TapModel::CanStrike()
{
    Encounter* encounter = ActiveContent::get_Instance()->Query();
    return burst != nullptr && !get_Progress()->get_GameplayLocks()->get_IsLocked() && encounter != nullptr &&
           encounter->get_IsRunning() && !encounter->BlocksBurst();
}

void TapModel::StartBurst()
{
    // The announced flag allows one BurstStarted per strike, though Tick and TryStartBurst may
    // both call this. BurstStrike clears it.
    if (burst->announced || !CanStrike())
        return;
    if (BurstStarted != nullptr)
        BurstStarted->Invoke();
    burst->started = true;
    burst->announced = true;
}

void TapModel::BurstStrike(corvane::Object*)
{
    if (burst == nullptr)
        return;
    if (CanStrike())
    {
        // CanStrike has just confirmed an encounter, so the result of Query is used directly.
        const double dealt = ActiveContent::get_Instance()->Query()->StrikeCapped(burst->remaining);
        // Only what was dealt is taken off: with 300 left, a strike that deals 120 leaves 180 for
        // the next one.
        burst->remaining -= dealt;
        if (extraEffectActive)
            RaiseExtraEffect(false, 0.0f, 0.0f, dealt);
        burst->waiting = false;
    }
    else
        burst->waiting = true;
    burst->announced = false;
    // A strike that missed counts towards the limit as well, so a burst cannot wait for ever.
    burst->strikes += 1;
    const double limit = ModifierDefinitionValue(get_Progress()->get_Stats()->GetModifier(kBurstLimitModifier));
    // Both conditions must hold to go on. With a limit of 3 and damage left, strikes 1 and 2
    // return here and the third ends the burst.
    if (burst->remaining > 0.0 && burst->strikes < limit)
        return;
    // The modifier is reached through the burst, so it has to be ended before the burst is
    // dropped.
    burst->modifier->EndNow();
    burst = nullptr;
}

void TapModel::OneShotStrike(corvane::Object*)
{
    PlayerStats* stats = get_Progress()->get_Stats();
    const double damage = ModifierDefinitionValue(stats->GetModifier(kOneShotModifier)) *
                          get_Progress()->get_Heroes()->GetTotalBaseDamage();
    // Kind 0 with the automatic flag set: the hit gets the automatic-hit factor without counting
    // as a tap. A definition value of 5 and a base damage of 200 give 1000, which is also the
    // amount the extra effect is worked out from, before that factor.
    DeliverHit(TapHit::New(0, true, damage));
    if (extraEffectActive)
        RaiseExtraEffect(false, 0.0f, 0.0f, damage);
}

CORVANE_DEFINE_CLASS(TapHitEvent, GameAssembly, "", "TapHitEvent", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(TapHit*)>("Invoke"))
CORVANE_DEFINE_CLASS(TapAmountEvent, GameAssembly, "", "TapAmountEvent", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(double)>("Invoke"))
CORVANE_DEFINE_CLASS(TapExtraEffectEvent, GameAssembly, "", "TapExtraEffectEvent",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(float, float, bool, double)>("Invoke"))
CORVANE_DEFINE_CLASS(TapBurst, GameAssembly, "", "TapBurst", corvane::kClassPublic,
                     CORVANE_FIELD(modifier, corvane::kFieldPublic), CORVANE_FIELD(remaining, corvane::kFieldPublic),
                     CORVANE_FIELD(started, corvane::kFieldPublic), CORVANE_FIELD(waiting, corvane::kFieldPublic),
                     CORVANE_FIELD(announced, corvane::kFieldPublic), CORVANE_FIELD(strikes, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(
    TapModel, GameAssembly, "", "TapModel", corvane::kClassPublic, corvane::Implements<TickModel>(),
    CORVANE_METHOD(Tick), CORVANE_FIELD(critMultiplier, corvane::kFieldPrivate),
    CORVANE_FIELD(critMultiplierRead, corvane::kFieldPrivate), CORVANE_FIELD(burst, corvane::kFieldPrivate),
    CORVANE_FIELD(autoTapTime, corvane::kFieldPrivate), CORVANE_FIELD(boostTotal, corvane::kFieldPrivate),
    CORVANE_FIELD(boostTime, corvane::kFieldPrivate), CORVANE_FIELD(extraEffectActive, corvane::kFieldPrivate),
    CORVANE_FIELD(boostActive, corvane::kFieldPrivate), CORVANE_FIELD(tapUpgrade, corvane::kFieldPrivate),
    CORVANE_FIELD(modifierHandler, corvane::kFieldPrivate), CORVANE_FIELD(fractionHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(startedHandler, corvane::kFieldPrivate), CORVANE_FIELD(signalHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(onceSignalHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(stageCompletedHandler, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(HitDelivered, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(HeroAttacked, corvane::kFieldPublic), CORVANE_STATIC_FIELD(CriticalHit, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(BurstStarted, corvane::kFieldPublic), CORVANE_STATIC_FIELD(TapDamage, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(ExtraEffect, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(BoostReleased, corvane::kFieldPublic), CORVANE_METHOD(ReportTap), CORVANE_METHOD(DeliverHit),
    CORVANE_METHOD(IsCritical), CORVANE_METHOD(AutoTaps), CORVANE_METHOD(OnHeroAttack), CORVANE_METHOD(get_Damage),
    CORVANE_METHOD(OnModifierStarted), CORVANE_METHOD(OnStageCompleted), CORVANE_METHOD(OnEncounterDamaged),
    CORVANE_METHOD(RelayHit), CORVANE_METHOD(TryStartBurst), CORVANE_METHOD(BurstStrike), CORVANE_METHOD(OneShotStrike))
