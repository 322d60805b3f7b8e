/*
 * Keeps the player's heroes in a store keyed by hero id, in a list of the same heroes for walking,
 * and keeps one active hero id for each kind. The entry handlers attached at creation give changed
 * entries their definition and kind. Buying checks first, spends coins second, and only then
 * changes the hero, asks for a save and raises events. A rebirth empties the collections and
 * rebuilds them from a copy of the old list. Damage sums over the list feed the coin estimates for
 * elapsed time, and Tick runs the attack timers.
 */
#include "Game/Model/Creatures/Heroes/HeroRoster.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/EnumKeyComparers.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Heroes/ActiveHeroEntry.h"
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroStats.h"
#include "Game/Model/Creatures/Heroes/HeroUnlockedArgs.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/ModelCapabilities.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Model/Stats/HeroKindEntry.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/Math.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/Object.h"
#include "ScriptAPI/Services/Random.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

namespace
{
// The largest double, so any real price wins in std::min. Callers get this value back when nothing
// has a price.
constexpr double kNoPrice = std::numeric_limits<double>::max();

bool IsLive(HeroDefinition* definition)
{
    return KestrumEngine::Object::op_Implicit(definition);
}

PlayerStats* StatsOf(PlayerProgress* progress)
{
    return progress != nullptr ? progress->get_Stats() : nullptr;
}

// The delegate has no roster as its target, unlike those made in Initialise. The 2 is the
// parameter count of both entry handlers.
System::MulticastDelegate* HandlerOf(const corvane::Class& eventClass, const char* method)
{
    return System::MulticastDelegate::New(eventClass, nullptr, *corvane::ClassOf<HeroRoster>().FindMethod(method, 2));
}

// Two values are equal when they do not have opposite signs and both are 0 or they differ by at
// most one part in ten million.
// The smallest price over the live definitions of the catalogue; kNoPrice when there is none.
template<class PriceOf>
double CheapestOverCatalog(PriceOf priceOf)
{
    double cheapest = kNoPrice;
    HeroCatalog* catalog = HeroCatalog::get_Instance();
    if (catalog == nullptr || catalog->definitions == nullptr)
        return cheapest;
    for (HeroDefinition* definition : *catalog->definitions)
    {
        // Dead definitions are skipped here, so the price callbacks can use their argument without
        // a check of their own.
        if (IsLive(definition))
            cheapest = std::min(cheapest, priceOf(definition));
    }
    return cheapest;
}

bool NearlyEqual(double a, double b)
{
    if ((a < 0.0 && b > 0.0) || (a > 0.0 && b < 0.0))
        return false;
    // Rules out 0 divided by 0 below. If just one value is 0, the quotient is 1 and the values
    // differ.
    if (a == 0.0 && b == 0.0)
        return true;
    // The difference is relative to the larger magnitude: 1.0 and 1.00000005 are about 5e-8 apart
    // and count as equal, 1.0 and 1.000001 do not.
    return std::fabs(a - b) / std::max(std::fabs(a), std::fabs(b)) <= 1e-7;
}
}

HeroRoster* HeroRoster::New(KeyValueStore* store, bool passive)
{
    auto* roster = FeatureModel::Create<HeroRoster>(store, passive);
    roster->heroes = HeroEntries::New(roster->get_Store(), corvane::String::New(kHeroesKey));
    roster->activeEntries = ActiveEntries::New(roster->get_Store(), corvane::String::New(kActiveHeroesKey),
                                               EnumKeyComparers::get_HeroKind());
    roster->heroList = HeroList::New();
    roster->heroEntryHandler = HandlerOf(corvane::ClassOf<HeroEntries::ChangedAction>(), "OnHeroEntryChanged");
    roster->activeEntryHandler = HandlerOf(corvane::ClassOf<ActiveEntries::ChangedAction>(), "OnActiveEntryChanged");
    // Combine returns the joined delegate instead of changing the old one, so the result must be
    // stored back. The handler stays in a field so that DetachEntryHandlers can remove the same
    // one.
    roster->heroes->Changed = static_cast<HeroEntries::ChangedAction*>(
        System::MulticastDelegate::Combine(roster->heroes->Changed, roster->heroEntryHandler));
    roster->activeEntries->Changed = static_cast<ActiveEntries::ChangedAction*>(
        System::MulticastDelegate::Combine(roster->activeEntries->Changed, roster->activeEntryHandler));
    return roster;
}

// Called from Finalize, where either collection may still be null if creation did not get that
// far.
void HeroRoster::DetachEntryHandlers()
{
    if (heroes != nullptr)
        heroes->Changed = static_cast<HeroEntries::ChangedAction*>(
            System::MulticastDelegate::Remove(heroes->Changed, heroEntryHandler));
    if (activeEntries != nullptr)
        activeEntries->Changed = static_cast<ActiveEntries::ChangedAction*>(
            System::MulticastDelegate::Remove(activeEntries->Changed, activeEntryHandler));
}

// Subscribes to static events with this roster as the target, so those events keep a reference to
// it until Release. The handlers are kept in fields because Release needs them for the removal.
void HeroRoster::Initialise()
{
    auto handler = [this](const corvane::Class& eventClass, const char* method, int32_t arguments) {
        return System::MulticastDelegate::New(eventClass, this,
                                              *corvane::ClassOf<HeroRoster>().FindMethod(method, arguments));
    };
    statChangedHandler = handler(corvane::ClassOf<PlayerStatChanged>(), "OnStatChanged", 1);
    tierRaisedHandler = handler(corvane::ClassOf<TierChangeHandler>(), "OnCoinTierRaised", 1);
    refreshHandler = handler(corvane::ClassOf<System::Action>(), "RefreshAll", 0);
    PlayerStats::StatChanged = static_cast<PlayerStatChanged*>(
        System::MulticastDelegate::Combine(PlayerStats::StatChanged, statChangedHandler));
    Currency::TierRaised =
        static_cast<TierChangeHandler*>(System::MulticastDelegate::Combine(Currency::TierRaised, tierRaisedHandler));
    // One refresh handler serves both this event and ResetDone, as both call for the same full
    // recompute.
    Currency::Refreshed =
        static_cast<System::Action*>(System::MulticastDelegate::Combine(Currency::Refreshed, refreshHandler));
    PlayerProgress::ResetDone =
        static_cast<System::Action*>(System::MulticastDelegate::Combine(PlayerProgress::ResetDone, refreshHandler));
}

// The counterpart of Initialise: each of the four subscriptions made there is removed here, and
// the two lists must be changed together.
void HeroRoster::Release()
{
    PlayerStats::StatChanged = static_cast<PlayerStatChanged*>(
        System::MulticastDelegate::Remove(PlayerStats::StatChanged, statChangedHandler));
    Currency::TierRaised =
        static_cast<TierChangeHandler*>(System::MulticastDelegate::Remove(Currency::TierRaised, tierRaisedHandler));
    Currency::Refreshed =
        static_cast<System::Action*>(System::MulticastDelegate::Remove(Currency::Refreshed, refreshHandler));
    PlayerProgress::ResetDone =
        static_cast<System::Action*>(System::MulticastDelegate::Remove(PlayerProgress::ResetDone, refreshHandler));
}

void HeroRoster::OnStatChanged(int32_t statId)
{
    if (statId == kCostStat)
        RefreshAll();
}

void HeroRoster::OnCoinTierRaised(TierChange)
{
    RefreshAll();
}

void HeroRoster::RefreshAll()
{
    // Covers a refresh that arrives before the list exists.
    if (heroList == nullptr)
        return;
    for (HeroState* hero : *heroList)
        hero->RecomputeStats();
    // Raised once, after the loop, so a listener that reads several heroes finds them all
    // recomputed.
    HeroState::RaiseStatsChangedForAll();
}

// Rebuilds the roster after a reset: the starter hero first, then the heroes of the stages already
// passed, then the rest of the old heroes.
void HeroRoster::ResetForRebirth()
{
    // Delete clears heroList in place, so the old heroes must be copied to a second list
    // beforehand or there would be nothing to carry over.
    HeroList* previous = HeroList::New(heroList->get_Count());
    for (HeroState* hero : *heroList)
        previous->Add(hero);
    Delete();
    if (HeroDefinition* starter = HeroCatalog::FindById(corvane::String::New(kStarterHeroId)))
        AddHero(starter, 1);
    else
    {
        std::string message = kMissingStarterError;
        message += kStarterHeroId;
        KestrumEngine::Debug::LogError(corvane::String::New(message.c_str()));
    }
    // Comes before the carry-over loop, so a hero given back here is found by GetHero and not
    // added twice. The others return at level 0, which Unlock still treats as locked.
    AddStageRewards();
    for (HeroState* old : *previous)
    {
        HeroDefinition* definition = old->get_Definition();
        // A stored hero whose definition is gone cannot be rebuilt.
        if (definition == nullptr)
            continue;
        HeroState* hero = GetHero(definition);
        if (hero == nullptr)
            hero = AddHero(definition, 0);
        hero->CarryOver(old);
    }
}

void HeroRoster::AddStageRewards()
{
    PlayerProgress* progress = get_Progress();
    GameData* data = GameData::get_Instance();
    if (progress == nullptr || data == nullptr || data->stageTable == nullptr)
        return;
    StageRef* current = corvane::Required(progress->get_StageProgress()).GetCurrent();
    // The fraction is cut off: current stage 1 and a stat of 4.5 give 5.5, so 5, and the loop then
    // looks at stages 1 to 4.
    const auto startStage = static_cast<int32_t>(std::trunc(
        static_cast<double>(current->number) + corvane::Required(progress->get_Stats()).GetStat(kStartStageStat)));
    for (int32_t i = 1; i < startStage; ++i)
    {
        StageRow* row = data->stageTable->GetEntry(StageRef::New(current->group, i));
        HeroDefinition* reward = row != nullptr ? row->unlocksHero : nullptr;
        // AddHero appends to the list without looking for an earlier entry. Skipping owned heroes
        // keeps the starter, or a hero named by two stages, from being listed twice.
        if (!IsLive(reward) || IsOwned(reward))
            continue;
        AddHero(reward, 1);
        // Each reward replaces the active hero of its kind, so the one from the highest stage
        // stays active.
        SetActive(GetHero(reward)->get_Kind(), reward->id);
    }
}

void HeroRoster::Finalize()
{
    // A failure while detaching is held back until the base class has finalized, and then thrown
    // again, so the base step runs in both cases.
    std::exception_ptr raised;
    try
    {
        DetachEntryHandlers();
    }
    catch (...)
    {
        raised = std::current_exception();
    }
    FeatureModel::Finalize();
    if (raised)
        std::rethrow_exception(raised);
}

void HeroRoster::Write()
{
    RequireStore();
    heroes->Save();
    activeEntries->Save();
}

void HeroRoster::Load()
{
    RequireStore();
    heroes->Load();
    // Load builds a new list while Delete clears the existing one: whoever holds the list from
    // before a load keeps the old heroes.
    heroList = HeroList::New();
    for (HeroState* hero : heroes->get_Values())
        heroList->Add(hero);
    activeEntries->Load();
    // Must follow the loading of the heroes, since IsOwned looks them up. An id that is no longer
    // owned is blanked, which lets GetActiveId choose another hero later.
    for (ActiveHeroEntry* entry : activeEntries->get_Values())
    {
        if (!IsOwned(entry->activeHeroId))
            entry->activeHeroId = corvane::String::Empty();
    }
}

void HeroRoster::Delete()
{
    RequireStore();
    heroes->Delete();
    heroList->Clear();
    activeEntries->Delete();
}

HeroState* HeroRoster::GetHero(corvane::String* id)
{
    // An empty id is the normal mark for "no active hero", so it is answered here without a
    // lookup.
    if (corvane::String::IsNullOrEmpty(id))
        return nullptr;
    HeroState* hero = nullptr;
    return heroes->HeroEntries::Base::TryGetValue(id, &hero) ? hero : nullptr;
}

HeroState* HeroRoster::GetHero(HeroDefinition* definition)
{
    // Tests just the pointer, not whether the definition is alive, so a stored hero can still be
    // found through a dead definition.
    return definition != nullptr ? GetHero(definition->id) : nullptr;
}

bool HeroRoster::IsOwned(HeroDefinition* definition)
{
    HeroState* hero = GetHero(definition);
    return hero != nullptr && hero->get_IsOwned();
}

bool HeroRoster::IsOwned(corvane::String* id)
{
    HeroState* hero = GetHero(id);
    return hero != nullptr && hero->get_IsOwned();
}

bool HeroRoster::WasEverOwned(HeroDefinition* definition)
{
    HeroState* hero = GetHero(definition);
    return hero != nullptr && hero->get_WasEverOwned();
}

HeroState* HeroRoster::GetOwnedHero(HeroDefinition* definition)
{
    // Stricter than IsOwned: a hero whose definition is not alive is reported as missing even if
    // it is owned.
    if (!IsLive(definition))
        return nullptr;
    HeroState* hero = GetHero(definition);
    return hero != nullptr && hero->get_IsOwned() ? hero : nullptr;
}

bool HeroRoster::get_AnyOwned()
{
    for (HeroState* hero : *heroList)
    {
        if (hero->get_IsOwned())
            return true;
    }
    return false;
}

int32_t HeroRoster::get_OwnedCount()
{
    int32_t count = 0;
    for (HeroState* hero : *heroList)
        count += hero->get_IsOwned() ? 1 : 0;
    return count;
}

// Adds levels without asking about ownership, whereas SumLevelsOfKind counts owned heroes only.
int32_t HeroRoster::SumLevels(HeroRoster* roster)
{
    int32_t sum = 0;
    for (HeroState* hero : *corvane::Required(roster).heroList)
        sum += hero->get_Level();
    return sum;
}

int32_t HeroRoster::SumLevelsOfKind(HeroKind kind)
{
    int32_t sum = 0;
    for (HeroState* hero : *heroList)
    {
        if (hero->get_IsOwned() && hero->get_Kind() == kind)
            sum += hero->get_Level();
    }
    return sum;
}

bool HeroRoster::get_AnyNearMilestone()
{
    for (HeroState* hero : *heroList)
    {
        if (hero->get_IsOwned() && hero->get_IsNearMilestone())
            return true;
    }
    return false;
}

HeroState* HeroRoster::GetRandomHero()
{
    // An empty list has no index to draw. Otherwise the draw covers the whole list, heroes at
    // level 0 included.
    if (heroList->get_Count() == 0)
        return nullptr;
    return heroList->get_Item(KestrumEngine::Random::Range(0, heroList->get_Count()));
}

HeroState* HeroRoster::GetStrongestHero()
{
    HeroState* strongest = nullptr;
    double best = 0.0;
    for (HeroState* hero : *heroList)
    {
        double gain = 0.0;
        const double damage = hero->GetDamage(gain);
        // The first hero is taken whatever its damage, so a list with heroes never yields null,
        // even if all deal 0. On a tie the earlier hero stays. The gain value is needed for the
        // call but not used.
        if (strongest == nullptr || damage > best)
        {
            strongest = hero;
            best = damage;
        }
    }
    return strongest;
}

double HeroRoster::GetCheapestUnlockCost()
{
    return CheapestOverCatalog([this](HeroDefinition* definition) {
        HeroState* hero = GetHero(definition);
        // Only heroes that are absent or at level 0 have an unlock cost; a levelled one reports
        // kNoPrice and so drops out of the minimum.
        HeroStats* first = hero == nullptr || hero->get_Level() == 0 ? definition->GetFirstLevelStats() : nullptr;
        return first != nullptr ? first->get_Cost() : kNoPrice;
    });
}

// The cheapest next purchase of either sort: with a level-up at 500 and a locked hero at 200, the
// result is 200. A levelled hero without stats falls back to its first-level price.
double HeroRoster::GetCheapestPrice()
{
    return CheapestOverCatalog([this](HeroDefinition* definition) {
        HeroState* hero = GetHero(definition);
        if (HeroStats* stats = hero != nullptr && hero->get_Level() != 0 ? hero->GetStats() : nullptr)
            return stats->get_NextCost();
        HeroStats* first = definition->GetFirstLevelStats();
        return first != nullptr ? first->get_Cost() : kNoPrice;
    });
}

// Never returns null, so callers use the result directly. A missing kind is inserted even for a
// plain query, so calling this while walking activeEntries could change the collection under the
// loop.
ActiveHeroEntry* HeroRoster::GetActiveEntry(HeroKind kind)
{
    ActiveHeroEntry* entry = nullptr;
    if (activeEntries->ActiveEntries::Base::TryGetValue(kind, &entry) && entry != nullptr)
        return entry;
    entry = ActiveHeroEntry::New(kind);
    activeEntries->ActiveEntries::Base::set_Item(kind, entry);
    return entry;
}

// Stores the id without checking ownership, which the readers test for themselves, and raises the
// event even if the id is the same as before.
void HeroRoster::SetActive(HeroKind kind, corvane::String* id)
{
    GetActiveEntry(kind)->activeHeroId = id;
    if (ActiveChanged != nullptr)
        ActiveChanged->Invoke();
}

corvane::String* HeroRoster::GetActiveId(HeroKind kind)
{
    ActiveHeroEntry* entry = GetActiveEntry(kind);
    if (IsOwned(entry->activeHeroId))
        return entry->activeHeroId;
    // The stored choice is empty or not owned, so the first owned hero of the kind in list order
    // takes its place. The choice is saved through SetActive, which means this getter can raise
    // ActiveChanged.
    for (HeroState* hero : *heroList)
    {
        if (hero->get_IsOwned() && hero->get_Definition() != nullptr && hero->get_Kind() == kind)
        {
            SetActive(kind, hero->get_Definition()->id);
            return hero->get_Definition()->id;
        }
    }
    return corvane::String::Empty();
}

bool HeroRoster::IsActiveOfKind(HeroState* hero)
{
    if (hero == nullptr || !hero->get_IsOwned() || hero->get_Definition() == nullptr)
        return false;
    // Compares the id text, not the string objects, since the stored id and the definition's id
    // may be separate strings.
    return corvane::String::op_Equality(hero->get_Definition()->id, GetActiveEntry(hero->get_Kind())->activeHeroId);
}

// Unlike GetActiveId, this picks no replacement: without a valid stored choice the answer is null
// and the entry keeps its id.
HeroState* HeroRoster::GetActiveHero(HeroKind kind)
{
    HeroState* hero = GetHero(GetActiveEntry(kind)->activeHeroId);
    return hero != nullptr && hero->get_IsOwned() ? hero : nullptr;
}

HeroRoster::HeroList* HeroRoster::GetActiveHeroes()
{
    // The entry count is just an upper bound for the capacity, as kinds without an owned active
    // hero are left out.
    auto* active = HeroList::New(activeEntries->get_Count());
    for (ActiveHeroEntry* entry : activeEntries->get_Values())
    {
        HeroState* hero = entry != nullptr ? GetHero(entry->activeHeroId) : nullptr;
        if (hero != nullptr && hero->get_IsOwned())
            active->Add(hero);
    }
    return active;
}

// The place where a hero enters both the store and the list, which must stay in step. Callers make
// sure the id is not there yet: Set would replace the stored entry, but the list would gain a
// second one.
HeroState* HeroRoster::AddHero(HeroDefinition* definition, int32_t level)
{
    HeroState* hero = HeroState::New(definition, level);
    heroes->Set(corvane::Required(definition).id, hero);
    heroList->Add(hero);
    return hero;
}

bool HeroRoster::Unlock(HeroDefinition* definition, bool free)
{
    HeroState* hero = GetHero(definition);
    // Any level other than 0 means already unlocked, so a repeated call costs nothing and raises
    // no event.
    if (hero != nullptr && hero->get_Level() != 0)
        return false;
    // Worked out before AddHero fills in the pointer, because a missing hero is one of the two
    // ways to be a first unlock; the other is a reset count of 0.
    const bool first = hero == nullptr || hero->get_ResetCount() <= 0;
    if (!free)
    {
        HeroStats* stats = IsLive(definition) ? definition->GetFirstLevelStats() : nullptr;
        // An unpriced hero cannot be bought.
        if (stats == nullptr ||
            !corvane::Required(get_Progress()).get_Wallet()->get_Coins()->TrySpend(stats->get_Cost()))
            return false;
    }
    if (hero != nullptr)
    {
        // A hero kept from before a reset is reused, with its reset count, instead of being added
        // again. The level is set first, so the clearing and refreshing that follow work on level
        // 1.
        hero->level = 1;
        hero->ClearStats();
        hero->Refresh();
    }
    else
        hero = AddHero(definition, 1);
    MarkDirty(static_cast<float>(kUnlockSaveDelay));
    // Raised last, when the hero is in both collections at level 1 and the save has been
    // requested, so handlers can query the roster.
    if (HeroUnlocked != nullptr)
        HeroUnlocked->Invoke(HeroUnlockedArgs::New(hero, first));
    return true;
}

bool HeroRoster::TryLevelUp(HeroDefinition* definition)
{
    HeroState* hero = GetHero(definition);
    // A hero that is missing or at level 0 is bought at its first-level price instead, and Unlock
    // does all its own checks and spending.
    if (hero == nullptr || hero->get_Level() < 1)
        return Unlock(definition, false);
    HeroStats* stats = hero->GetStats();
    // Both tests precede TrySpend, so a hero that cannot rise costs no coins.
    if (stats == nullptr || !hero->CanLevelUp())
        return false;
    PlayerProgress* progress = get_Progress();
    if (!corvane::Required(progress).get_Wallet()->get_Coins()->TrySpend(stats->get_NextCost()))
        return false;
    return hero->LevelUp(progress) > 0;
}

// Wraps TryLevelUp with the save request and the event. A first purchase passes through here as
// well, so HeroUnlocked is then followed by HeroLevelBought for the same hero.
bool HeroRoster::LevelUp(HeroDefinition* definition)
{
    if (!TryLevelUp(definition))
        return false;
    MarkDirty(static_cast<float>(kLevelSaveDelay));
    // Looked up after the purchase, since an unlock may have created the hero just now.
    HeroState* hero = GetHero(definition);
    RememberLevelled(hero);
    if (hero != nullptr && HeroLevelBought != nullptr)
        HeroLevelBought->Invoke(hero);
    return true;
}

void HeroRoster::RememberLevelled(HeroState* hero)
{
    // Created on first use, so it stays null until a hero is levelled. Being a set, it holds a
    // hero once however often it is levelled.
    if (levelledSinceStart == nullptr)
        levelledSinceStart = HeroSet::New();
    levelledSinceStart->Add(hero);
}

bool HeroRoster::CountsInTotals(HeroState* hero)
{
    // A hero without a definition has no stats to add.
    return hero->get_IsOwned() && hero->get_Definition() != nullptr;
}

// A null kind means all kinds. Only the final sum is rounded: three heroes at 0.4 give 1.2 and so
// 1, where rounding each one would give 0.
double HeroRoster::SumDamage(bool boosted, const HeroKind* kind)
{
    double sum = 0.0;
    for (HeroState* hero : *heroList)
    {
        if (!CountsInTotals(hero) || (kind != nullptr && hero->get_Kind() != *kind))
            continue;
        double gain = 0.0;
        sum += boosted ? hero->GetDamage(gain) : hero->GetBaseDamage(gain);
    }
    return System::Math::Round(sum);
}

double HeroRoster::GetTotalDamage()
{
    return SumDamage(true, nullptr);
}

double HeroRoster::GetTotalBaseDamage()
{
    return SumDamage(false, nullptr);
}

double HeroRoster::GetKindBaseDamage(HeroKind kind)
{
    return SumDamage(false, &kind);
}

double HeroRoster::GetKindRawDamage(HeroKind kind)
{
    double sum = 0.0;
    for (HeroState* hero : *heroList)
    {
        if (!CountsInTotals(hero) || hero->get_Kind() != kind)
            continue;
        // Takes the damage straight from the hero's stats, not through GetBaseDamage, and the
        // result is not rounded. A sum of 200 with a kind multiplier of 1.5 gives 300; with no
        // entry for the kind it stays 200.
        if (HeroStats* stats = hero->GetStats())
            sum += stats->get_Damage();
    }
    PlayerStats* stats = StatsOf(get_Progress());
    HeroKindEntry* entry = stats != nullptr ? stats->GetKindEntry(kind) : nullptr;
    return entry != nullptr ? sum * static_cast<double>(entry->damageMultiplier) : sum;
}

double HeroRoster::GetDamageBetween(System::DateTime from, System::DateTime to, double& raw)
{
    const double cap = Progression::GetElapsedTimeCap(get_Progress());
    // The span is held between 0 and the cap: if the end lies before the start it counts as 0
    // seconds, and 10000 seconds under a cap of 7200 count as 7200.
    const double seconds = std::max(0.0, std::min((to - from).get_TotalSeconds(), cap));
    raw = seconds * GetTotalBaseDamage();
    return System::Math::Round(raw);
}

double HeroRoster::GetCoinFactor(bool live)
{
    PlayerStats& stats = corvane::Required(StatsOf(get_Progress()));
    // The flag chooses between the stat's present base value and its stored snapshot; the second
    // factor is read live in both cases.
    const double coinBase = live ? static_cast<double>(stats.GetBaseValue(kCoinStat)) : stats.get_Stat8BaseSnapshot();
    return coinBase * static_cast<double>(stats.GetBaseValue(kSecondCoinStat));
}

double HeroRoster::GetCoinsBetween(System::DateTime from, System::DateTime to, double& raw)
{
    double rawDamage = 0.0;
    const double damage = GetDamageBetween(from, to, rawDamage);
    const double factor = GetCoinFactor(false);
    // Each started ten of damage counts in full, so raw and rounded results can differ by a whole
    // step. Raw damage 40.4 gives 5 steps, while the rounded 40 gives 4; with a factor of 2 that
    // is 10 against 8.
    raw = factor * std::ceil(rawDamage / 10.0);
    return factor * std::ceil(damage / 10.0);
}

double HeroRoster::GetMaxOfflineCoins()
{
    // The time is read once, so both ends share one instant and the span is the full cap.
    const System::DateTime now = System::DateTime::get_UtcNow();
    return GetCoinsBetween(now, now.AddSeconds(Progression::GetElapsedTimeCap(get_Progress())));
}

double HeroRoster::GetCoinsForSpan(System::TimeSpan span)
{
    // The span is used as given, without the cap or the lower bound of 0 that GetDamageBetween
    // applies.
    return GetTotalBaseDamage() * span.get_TotalSeconds() * GetCoinFactor(false);
}

bool HeroRoster::get_IsUnboosted()
{
    PlayerStats* stats = StatsOf(Game::get_Progress());
    if (stats == nullptr)
        return true;
    // Both the divisor and the result are held at 1 or more, so a base of 0 cannot divide by zero
    // and a lowered stat reads as unboosted. A stat of 3 over a base of 2 gives 1.5, which counts
    // as boosted.
    auto ratio = [stats](int32_t id) {
        return std::max(1.0, static_cast<double>(stats->GetStat(id)) /
                                 std::max(1.0, static_cast<double>(stats->GetBaseValue(id))));
    };
    return NearlyEqual(ratio(HeroState::kDamageStat), 1.0) && NearlyEqual(ratio(HeroState::kSecondDamageStat), 1.0);
}

void HeroRoster::Tick(float dt)
{
    PlayerProgress* progress = get_Progress();
    GameplayLocks* locks = progress != nullptr ? progress->get_GameplayLocks() : nullptr;
    // While ticking is locked the method leaves before the loop, so the attack timers stand still
    // too.
    if (locks != nullptr && !locks->get_CanTick())
        return;
    for (HeroState* hero : *heroList)
    {
        const bool active = IsActiveOfKind(hero);
        // The timer runs down for inactive heroes as well, so one that becomes active with its
        // time used up tries to attack on the next tick.
        hero->attackTimer -= dt;
        if (hero->attackTimer <= 0.0f && active)
            hero->TryAttack();
    }
}

void HeroRoster::OnHeroEntryChanged(corvane::String* id, HeroState* hero)
{
    if (corvane::String::IsNullOrEmpty(id) || hero == nullptr)
        return;
    // The definition is set before the repair, so the repair can rely on it. An id unknown to the
    // catalogue may leave the definition null, which is why other methods here test for that.
    hero->set_Definition(HeroCatalog::FindById(id));
    hero->RepairStoredValues();
}

void HeroRoster::OnActiveEntryChanged(HeroKind kind, ActiveHeroEntry* entry)
{
    // The key decides: the entry's own kind is overwritten so that it cannot disagree with the
    // place it is stored under.
    if (entry != nullptr)
        entry->kind = kind;
}

// HandlerOf and Initialise find their handlers by name through FindMethod and dereference the
// result, so the five handler methods must be listed here under the same names.
CORVANE_DEFINE_CLASS(
    HeroRoster, GameAssembly, "", "HeroRoster", corvane::kClassPublic, corvane::WithFinalizer(),
    corvane::Implements<TickModel>(), CORVANE_METHOD(Tick), CORVANE_FIELD(heroes, corvane::kFieldPrivate),
    CORVANE_FIELD(heroList, corvane::kFieldPrivate), CORVANE_FIELD(activeEntries, corvane::kFieldPrivate),
    CORVANE_FIELD(levelledSinceStart, corvane::kFieldPrivate), CORVANE_FIELD(heroEntryHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(activeEntryHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(statChangedHandler, corvane::kFieldPrivate), CORVANE_FIELD(tierRaisedHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(refreshHandler, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(HeroUnlocked, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(HeroLevelBought, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(ActiveChanged, corvane::kFieldPublic), CORVANE_METHOD(OnHeroEntryChanged),
    CORVANE_METHOD(OnActiveEntryChanged), CORVANE_METHOD(get_Heroes), CORVANE_METHOD(get_OwnedCount),
    CORVANE_METHOD(OnStatChanged), CORVANE_METHOD(OnCoinTierRaised), CORVANE_METHOD(RefreshAll))
