/*
 * Answers what a stat is worth by combining a stored base with everything that changes it at the
 * moment of asking. DeriveEntries fills the entry table from the player's items and levelled
 * entries, and GetStat takes the base from there, applies the modifiers that are active now and
 * multiplies by the outside factors. Two class-level events drive updates: a started modifier or a
 * changed item level ends in Recompute, which refreshes the snapshot and the power ratio and then
 * raises Changed. Initialise has to run before those events arrive here, and Release undoes it.
 */
#include "Game/Model/Stats/PlayerStats.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/ChargeMeter.h"
#include "Game/Model/Creatures/Common/EnumKeyComparers.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/BoostItemModel.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/BoostOffer/BoostOfferModel.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Model/Stats/HeroKindEntry.h"
#include "Game/Model/Stats/StatBonuses.h"
#include "Game/Model/Stats/StatEntry.h"
#include "Game/Model/Stats/StatModifier.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/Math.h"
#include "ScriptAPI/Logging/Debug.h"

#include <cmath>
#include <string>

void PlayerStatChanged::Invoke(int32_t statId)
{
    // The runtime call takes a value argument by its address, so the array points at the
    // parameter, which lives only as long as this call.
    void* arguments[] = {&statId};
    MulticastDelegate::Invoke(arguments);
}

void PlayerStats::Initialise()
{
    using EventSubscription::Connect;
    using EventSubscription::HandlerOf;
    // Both handlers are kept in fields because Release has to disconnect the same delegates that
    // were connected. The methods are named by string, so renaming one means changing its name
    // here too.
    startedHandler = HandlerOf(corvane::ClassOf<StatModifierStarted>(), this, "OnModifierStarted", 1);
    Connect(StatModifier::Started, startedHandler);
    itemHandler = HandlerOf(corvane::ClassOf<UpgradeItemEvent>(), this, "OnItemLevelChanged", 1);
    Connect(UpgradeItem::LevelChanged, itemHandler);
}

void PlayerStats::Release()
{
    using EventSubscription::Disconnect;
    Disconnect(StatModifier::Started, startedHandler);
    Disconnect(UpgradeItem::LevelChanged, itemHandler);
}

void PlayerStats::Reset()
{
    // No Recompute follows, so Changed is not raised and the power ratio keeps its last value
    // until the next recomputation.
    stat8BaseSnapshot = 1.0;
    DeriveEntries();
}

void PlayerStats::DeriveEntries()
{
    EntryTable* table = Entries();
    if (derivedEntries == nullptr)
        derivedEntries = System::Collections::Generic::List<StatEntry*>::New();
    // Derived entries of the last round go first, so a stat that no item or levelled entry
    // improves any more loses its entry and falls back to a base of 1.
    for (StatEntry* old : *derivedEntries)
    {
        StatEntry* held = nullptr;
        // Compared by identity: if SetEntry has put another object under the same stat since, that
        // one is not ours to remove.
        if (table->TryGetValue(old->statId, &held) && held == old)
            table->Remove(old->statId);
    }
    derivedEntries->Clear();
    for (auto pair : *StatBonuses::Collect(get_Progress()))
    {
        // A derived entry overwrites one placed by SetEntry for the same stat, and the overwritten
        // one does not come back when the derived one is later dropped.
        table->set_Item(pair.key, pair.value);
        derivedEntries->Add(pair.value);
    }
}

void PlayerStats::RefreshEntries()
{
    DeriveEntries();
    Recompute();
}

void PlayerStats::OnItemLevelChanged(UpgradeItem*)
{
    RefreshEntries();
}

float PlayerStats::GetBaseValue(int32_t statId)
{
    StatEntry* entry = nullptr;
    // The neutral base is 1 because the modifiers and factors multiply it; a base of 0 would
    // cancel them.
    if (!Entries()->TryGetValue(statId, &entry) || entry == nullptr)
        return 1.0f;
    return entry->GetCombined();
}

StatEntry* PlayerStats::GetEntry(int32_t statId)
{
    return Entries()->get_Item(statId);
}

float PlayerStats::GetEntryValue(int32_t statId)
{
    StatEntry* entry = GetEntry(statId);
    if (entry == nullptr)
        corvane::Raise(nullptr);
    // The raw value without the base: an additive entry of base 1 and value 0.5 gives 0.5 here and
    // 1.5 from GetBaseValue.
    return entry->value;
}

float PlayerStats::GetStat(int32_t statId)
{
    float value = GetBaseValue(statId);
    for (StatModifier* modifier : *Modifiers())
    {
        StatModifierDefinition* definition = modifier->get_Definition();
        // Activity is tested on each read, so a modifier that has run out stops counting without
        // being taken off the list.
        if (definition == nullptr || definition->statId != statId || !modifier->get_IsActive())
            continue;
        // List order matters when both kinds are present: a base of 1.5 with +0.5 and then x2
        // gives 4, while x2 first and then +0.5 gives 3.5.
        value = definition->additive ? value + modifier->get_Value() : value * modifier->get_Value();
    }
    return value * globalFactor * secondFactor * BoostOfferFactor(statId) * BoostItemFactor(statId) *
           ChargeMeter::StatFactor(statId, this);
}

float PlayerStats::BoostOfferFactor(int32_t statId)
{
    PlayerProgress* progress = get_Progress();
    BoostOfferModel* offer = progress != nullptr ? progress->get_BoostOffer() : nullptr;
    return offer != nullptr ? offer->GetStatFactor(statId) : 1.0f;
}

float PlayerStats::BoostItemFactor(int32_t statId)
{
    PlayerProgress* progress = get_Progress();
    BoostItemModel* items = progress != nullptr ? progress->get_BoostItems() : nullptr;
    return items != nullptr ? items->GetStatFactor(statId) : 1.0f;
}

float PlayerStats::GetValue(int32_t statId, int32_t mode)
{
    if (mode == kBaseMode)
        return GetBaseValue(statId);
    // The warning does not stop the lookup: mode 1, for instance, is logged and then answered like
    // kShownMode.
    if (mode != kShownMode)
        KestrumEngine::Debug::LogWarning(corvane::String::Concat(corvane::String::New(kUnknownModeMessage),
                                                                 corvane::String::New(std::to_string(mode).c_str())));
    return GetStat(statId);
}

float PlayerStats::GetAutoTapDamageFactor()
{
    StatEntry* entry = nullptr;
    Entries()->TryGetValue(kAutoTapperEntry, &entry);
    // A missing entry reads as 0 here, not as the neutral 1 of GetBaseValue, so without the tapper
    // its taps have no damage factor.
    return entry != nullptr ? entry->GetCombined() : 0.0f;
}

double PlayerStats::GetTimeLimit(double baseSeconds)
{
    return System::Math::Round(static_cast<double>(GetStat(7)) + baseSeconds);
}

bool PlayerStats::HasTwoStatBoost()
{
    // An unimproved stat reads exactly 1, so anything above 1 in either stat means that something
    // raises it.
    return GetStat(42) > 1.0f || GetStat(43) > 1.0f;
}

StatModifier* PlayerStats::GetModifier(int32_t definitionId)
{
    for (StatModifier* modifier : *Modifiers())
        if (modifier->get_DefinitionId() == definitionId)
            return modifier;
    return nullptr;
}

void PlayerStats::SetEntry(StatEntry* entry)
{
    if (entry == nullptr)
        corvane::Raise(nullptr);
    // The entry is not recorded in derivedEntries, which is why the next DeriveEntries does not
    // clear it away. Changed is not raised either.
    Entries()->set_Item(entry->statId, entry);
}

void PlayerStats::AddModifier(StatModifier* modifier)
{
    if (modifier == nullptr)
        corvane::Raise(nullptr);
    ModifierList* list = Modifiers();
    for (int32_t i = 0; i < list->get_Count(); ++i)
        if (list->get_Item(i)->get_DefinitionId() == modifier->get_DefinitionId())
        {
            // Replaced in its own slot, so the new modifier keeps the old one's place in the order
            // GetStat applies them.
            list->set_Item(i, modifier);
            return;
        }
    list->Add(modifier);
}

void PlayerStats::SetGlobalFactors(float first, float second)
{
    // The next GetStat uses the new factors, but the power ratio and the listeners of Changed
    // learn of them only through a Recompute.
    globalFactor = first;
    secondFactor = second;
}

void PlayerStats::Recompute()
{
    // Snapshot and ratio are brought up to date before Changed is raised, so its handlers read the
    // new values.
    stat8BaseSnapshot = GetBaseValue(8);
    RecomputePowerRatio();
    if (System::Action* handlers = Changed)
        handlers->Invoke();
}

void PlayerStats::RecomputePowerRatio()
{
    // Cleared first, so that each early return below leaves 0 and not the ratio of an earlier
    // state.
    powerRatio = 0.0f;
    PlayerProgress* progress = get_Progress();
    if (progress == nullptr || progress->get_Heroes() == nullptr || progress->get_TapModel() == nullptr ||
        progress->get_StageProgress() == nullptr)
        return;
    // Without stages there is nothing to measure the damage against.
    GameData* data = GameData::get_Instance();
    if (data == nullptr || data->stageTable == nullptr)
        return;
    // Without a tuning table the factor is 1, which leaves the level values unscaled.
    const double g = data->tuningTable != nullptr ? data->tuningTable->autoAdvancePowerFactor : 1.0;
    const double damage = progress->get_Heroes()->GetTotalDamage() + progress->get_TapModel()->get_Damage();
    const int32_t current = progress->get_StageProgress()->GetCurrent()->get_Number();
    // The highest stage, from the current one on, whose level value times g the damage reaches.
    int32_t reachable = current;
    // The count is tested before the level value is asked for, so the search ends at the table's
    // last stage however large the damage is.
    while (reachable < data->stageTable->get_Count() && damage >= Progression::GetLevelValue(reachable + 1) * g)
        ++reachable;
    powerRatio = PowerRatioFor(damage, Progression::GetLevelValue(current), current, reachable, g);
}

float PlayerStats::PowerRatioFor(double damage, double levelValue, int32_t currentStage, int32_t reachableStage,
                                 double g)
{
    // With g at 1, a lead of 3 stages gives 2.5 - 1.6 / sqrt(4) = 1.7. A lead of 0 would give 0.9,
    // the same as the other formula yields when damage equals the level value times g, so the two
    // meet there.
    if (currentStage < reachableStage)
        return static_cast<float>(2.5 - 1.6 * std::sqrt(g) / std::sqrt(reachableStage - currentStage + g));
    // Guards the division below. With damage 50, level value 100 and g at 1 the result is 0.45.
    if (levelValue <= 0.0 || g <= 0.0)
        return 0.0f;
    return static_cast<float>(damage / levelValue * 0.9 / g);
}

void PlayerStats::OnModifierStarted(StatModifier* modifier)
{
    // Started is shared by all modifiers, so those not registered here are ignored, as is one that
    // another modifier of the same definition id has replaced.
    if (modifier == nullptr || GetModifier(modifier->get_DefinitionId()) != modifier)
        return;
    // The definition cannot be null here, since Start refuses a modifier without one. StatChanged
    // comes before Recompute, so its handlers still see the previous power ratio.
    if (PlayerStatChanged* handlers = StatChanged)
        handlers->Invoke(modifier->get_Definition()->statId);
    Recompute();
}

PlayerStats::EntryTable* PlayerStats::Entries()
{
    if (entries == nullptr)
        entries = EntryTable::New();
    return entries;
}

HeroKindEntry* PlayerStats::GetKindEntry(HeroKind kind)
{
    HeroKindEntry* entry = nullptr;
    if (!KindEntries()->TryGetValue(kind, &entry))
    {
        entry = HeroKindEntry::New(kind);
        // The new entry is stored, so later calls return the same object. The field can be used
        // directly because KindEntries has just created the table.
        kindEntries->set_Item(kind, entry);
    }
    return entry;
}

void PlayerStats::SetKindEntry(HeroKindEntry* entry)
{
    KindEntries()->set_Item(corvane::Required(entry).kind, entry);
}

PlayerStats::KindEntryTable* PlayerStats::KindEntries()
{
    if (kindEntries == nullptr)
        kindEntries = KindEntryTable::New(EnumKeyComparers::get_HeroKind());
    return kindEntries;
}

PlayerStats::ModifierList* PlayerStats::Modifiers()
{
    if (modifiers == nullptr)
        modifiers = ModifierList::New();
    return modifiers;
}

// The registration lists OnModifierStarted and OnItemLevelChanged, the two methods that Initialise
// refers to by name.
CORVANE_DEFINE_CLASS(PlayerStatChanged, GameAssembly, "", "PlayerStatChanged",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(int32_t)>("Invoke"))
CORVANE_DEFINE_CLASS(
    PlayerStats, GameAssembly, "", "PlayerStats", corvane::kClassPublic, CORVANE_FIELD(entries, corvane::kFieldPrivate),
    CORVANE_FIELD(modifiers, corvane::kFieldPrivate), CORVANE_FIELD(kindEntries, corvane::kFieldPrivate),
    CORVANE_FIELD(globalFactor, corvane::kFieldPrivate), CORVANE_FIELD(secondFactor, corvane::kFieldPrivate),
    CORVANE_FIELD(powerRatio, corvane::kFieldPrivate), CORVANE_FIELD(stat8BaseSnapshot, corvane::kFieldPrivate),
    CORVANE_FIELD(startedHandler, corvane::kFieldPrivate), CORVANE_FIELD(itemHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(derivedEntries, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(Changed, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(StatChanged, corvane::kFieldPublic), CORVANE_METHOD(GetBaseValue), CORVANE_METHOD(GetEntry),
    CORVANE_METHOD(GetEntryValue), CORVANE_METHOD(GetStat), CORVANE_METHOD(GetStat8), CORVANE_METHOD(GetTimeLimit),
    CORVANE_METHOD(HasTwoStatBoost), CORVANE_METHOD(GetModifier), CORVANE_METHOD(SetEntry), CORVANE_METHOD(GetValue),
    CORVANE_METHOD(GetKindEntry), CORVANE_METHOD(SetKindEntry), CORVANE_METHOD(AddModifier), CORVANE_METHOD(Recompute),
    CORVANE_METHOD(RecomputePowerRatio), CORVANE_METHOD(get_PowerRatio), CORVANE_METHOD(PowerRatioFor),
    CORVANE_METHOD(OnModifierStarted), CORVANE_METHOD(DeriveEntries), CORVANE_METHOD(RefreshEntries),
    CORVANE_METHOD(OnItemLevelChanged))
