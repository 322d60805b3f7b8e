/*
 * Runs the boost offer around a state machine that keeps the time, while the model holds the two
 * drawn rows, the doubling and the row in force. Ticks drive the machine, whose ready callback
 * comes back as OnMachineReady and is passed on as OfferReady. The two choices are drawn on first
 * request and cached until choicesValid drops. Choosing one consumes the doubling, starts the
 * active time, saves and raises BoostChosen. While the boost runs, other code reads its effect
 * through GetStatFactor.
 */
#include "Game/Model/Screens/BoostOffer/BoostOfferModel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Common/RandomPickTable.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/ModelCapabilities.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Rewards/BoostOptions.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/OfflineEarnings.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/BoostOffer/BoostOfferStateMachine.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"

#include <string>

namespace
{
// Rows of these two kinds get an option object that grants something at once; a row of another
// kind works through its stat factor alone.
constexpr int32_t kStageRewardKind = 2;
constexpr int32_t kCountKind = 3;

corvane::String* FeatureKey()
{
    return corvane::String::New(BoostOfferModel::kFeatureKey);
}
}

BoostChosenArgs* BoostChosenArgs::New(int32_t id, bool activeDoubled, bool doubledByAd)
{
    auto* args = static_cast<BoostChosenArgs*>(corvane::NewObject(corvane::ClassOf<BoostChosenArgs>()));
    args->chosenId = id;
    args->activeDoubled = activeDoubled;
    args->doubledByAd = doubledByAd;
    return args;
}

void BoostChosenHandler::Invoke(BoostChosenArgs* args)
{
    void* arguments[] = {args};
    MulticastDelegate::Invoke(arguments);
}

BoostOfferSaveData* BoostOfferSaveData::New(bool doubled)
{
    auto* record = static_cast<BoostOfferSaveData*>(corvane::NewObject(corvane::ClassOf<BoostOfferSaveData>()));
    record->doubled = doubled;
    return record;
}

BoostOfferModel* BoostOfferModel::New(KeyValueStore* store, bool passive)
{
    BoostOfferModel* model = FeatureModel::Create<BoostOfferModel>(store, passive);
    model->Machine();
    model->ResetWith(nullptr);
    return model;
}

// Creates the machine on first use and connects the ready handler at the same moment, so the
// connection is made once. The method is named by a string, so renaming OnMachineReady means
// changing it here as well.
BoostOfferStateMachine* BoostOfferModel::Machine()
{
    if (machine == nullptr)
    {
        machine = BoostOfferStateMachine::New();
        readyHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "OnMachineReady", 0);
        EventSubscription::Connect(machine->ReadyCallback, readyHandler);
    }
    return machine;
}

RandomPickTable* BoostOfferModel::GetBoostTable()
{
    GameData* data = GameData::get_Instance();
    return data != nullptr ? data->randomPickTable : nullptr;
}

// Id 0 stands for no row, which is also the value of a choice that was never drawn or had no table
// to draw from.
RandomPickRow* BoostOfferModel::FindRow(int32_t id)
{
    RandomPickTable* table = GetBoostTable();
    return id != 0 && table != nullptr ? table->GetByIndex(id) : nullptr;
}

// The progress this model belongs to comes first; the running game's progress is the fallback. The
// result can still be null.
PlayerProgress* BoostOfferModel::Owner()
{
    PlayerProgress* progress = get_Progress();
    return progress != nullptr ? progress : Game::progress;
}

// The active boost, the drawn choices and doubledByAd are not stored. After a load, a doubled
// offer is therefore still doubled but reports doubledByAd as false.
void BoostOfferModel::Write()
{
    RequireStore()->Set<BoostOfferSaveData*>(FeatureKey(), BoostOfferSaveData::New(doubled));
}

void BoostOfferModel::Load()
{
    ResetWith(RequireStore()->Get<BoostOfferSaveData*>(FeatureKey(), nullptr));
}

void BoostOfferModel::Delete()
{
    RequireStore()->DeleteKey<BoostOfferSaveData*>(FeatureKey());
    Machine()->RestartCooldownUnpaused(true);
    ResetWith(nullptr);
}

// Puts the offer back to the start of its first cooldown, taking the doubling from the record, or
// none when the record is null. activeRowId keeps its old value, which does no harm because
// GetActiveRow looks at it only while a boost is active.
void BoostOfferModel::ResetWith(BoostOfferSaveData* record)
{
    Machine()->RestartCooldownUnpaused(true);
    activeDoubled = false;
    doubled = record != nullptr && record->doubled;
    doubledByAd = false;
    choicesValid = false;
    BuildOptions();
}

void BoostOfferModel::Initialise()
{
    Machine()->RestartCooldownUnpaused(true);
    // The cooldown restarts on each call, but the subscription is made once, and not at all for a
    // passive model.
    if (subscribed || get_Passive())
        return;
    earningsHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "RefreshChoices", 0);
    EventSubscription::Connect(OfflineEarnings::Ready, earningsHandler);
    subscribed = true;
}

// The handlers are kept in fields because disconnecting needs the same delegates that were
// connected. The machine field is tested directly, since Machine() would create one just to
// disconnect from it.
void BoostOfferModel::Release()
{
    if (subscribed)
        EventSubscription::Disconnect(OfflineEarnings::Ready, earningsHandler);
    subscribed = false;
    if (machine != nullptr)
        EventSubscription::Disconnect(machine->ReadyCallback, readyHandler);
}

void BoostOfferModel::Tick(float seconds)
{
    Machine()->Update(seconds);
}

void BoostOfferModel::BuildOptions()
{
    if (options != nullptr)
        return;
    // The table is assigned before the game data is checked, because EnsureChoices walks it
    // without a null test. Missing data thus gives an empty table.
    options = OptionTable::New();
    RandomPickTable* table = GetBoostTable();
    if (table == nullptr || table->rows == nullptr)
        return;
    for (RandomPickRow* row : *table->rows)
    {
        // A row with a pick value of zero or less gets no option.
        if (row == nullptr || row->pickValue <= 0.0f)
            continue;
        BoostOption* option = nullptr;
        if (row->kind == kStageRewardKind)
            option = StageRewardBoostOption::New(row->id);
        else if (row->kind == kCountKind)
            option = CountBoostOption::New(row->id);
        if (option == nullptr)
            continue;
        if (options->ContainsKey(option->get_Id()))
        {
            GameLog::Warning(corvane::String::New((kDuplicateOption + std::to_string(option->get_Id())).c_str()));
            continue;
        }
        options->Add(option->get_Id(), option);
    }
}

// Null is a normal answer here: it means the id has no instant reward, and the callers then do
// nothing or fall back to the row.
BoostOption* BoostOfferModel::OptionOf(int32_t id)
{
    BoostOption* option = nullptr;
    if (options != nullptr)
        options->TryGetValue(id, &option);
    return option;
}

bool BoostOfferModel::get_MeetsStageRequirement()
{
    PlayerProgress* progress = Owner();
    // The comparison is strict: a highest stage of 11 is not enough, 12 is.
    return progress != nullptr && progress->get_StageProgress() != nullptr &&
           progress->get_StageProgress()->get_HighestStage() > kStageRequirement;
}

// The machine can sit in its ready state while the stage requirement still fails, so both are
// asked on each call and the answer can turn true without a change of state.
bool BoostOfferModel::get_IsReady()
{
    return Machine()->get_IsReady() && get_MeetsStageRequirement();
}

void BoostOfferModel::EnsureChoices()
{
    if (!choicesValid)
    {
        // Options that cannot be used now are barred from both draws. Plain rows have no option
        // and so are not filtered here.
        auto* excluded = RandomPickTable::IdSet::New();
        for (auto entry : *options)
        {
            if (!entry.get_Value()->IsAvailable())
                excluded->Add(entry.get_Key());
        }
        RandomPickTable* table = GetBoostTable();
        choiceA = table != nullptr ? table->PickExcluding(excluded) : 0;
        if (RandomPickRow* rowA = FindRow(choiceA))
        {
            // Bars the rows sharing the first pick's stat. If rows 1 and 2 boost stat 5 and row 3
            // boosts stat 7, drawing 1 first excludes 1 and 2 and leaves 3 for the second draw.
            // The table needs no null test, as FindRow found rowA in it.
            for (RandomPickRow* row : *table->rows)
            {
                if (row != nullptr && row->statId == rowA->statId)
                    excluded->Add(row->id);
            }
        }
        // Covers a first pick whose row was not found, when the loop above did not run.
        excluded->Add(choiceA);
        choiceB = table != nullptr ? table->PickExcluding(excluded) : 0;
        choicesValid = true;
    }
    // The getters skip this method while the choices are valid, so later changes reach the options
    // through RefreshChoices or SetDoubled.
    PrepareOption(choiceA);
    PrepareOption(choiceB);
}

int32_t BoostOfferModel::get_ChoiceA()
{
    if (!choicesValid)
        EnsureChoices();
    return choiceA;
}

int32_t BoostOfferModel::get_ChoiceB()
{
    if (!choicesValid)
        EnsureChoices();
    return choiceB;
}

// Compares the cached ids without drawing. Before the first draw both are 0 and the answer is
// false, so ask for a choice first.
bool BoostOfferModel::get_ChoicesDiffer()
{
    if (choiceA == choiceB)
        return false;
    RandomPickRow* rowA = FindRow(choiceA);
    RandomPickRow* rowB = FindRow(choiceB);
    return rowA != nullptr && rowB != nullptr && rowA->statId != rowB->statId;
}

// Draws nothing new: the same two ids are prepared again with the current progress.
void BoostOfferModel::RefreshChoices()
{
    PrepareOption(choiceA);
    PrepareOption(choiceB);
}

void BoostOfferModel::PrepareOption(int32_t id)
{
    // The option receives the pending doubled flag here, so it has to be prepared again whenever
    // that flag changes.
    if (BoostOption* option = OptionOf(id))
        option->Prepare(Owner(), doubled);
}

bool BoostOfferModel::Choose(int32_t id)
{
    if (!get_IsReady())
        return false;
    // Has to run before Activate, which needs the duration computed there and whose callback may
    // look at the active row.
    ApplyChoice(id);
    Machine()->Activate(activeDuration);
    // Saved after the doubling was consumed, so the record says not doubled. Listeners are told
    // last, when the new state is in place.
    Save();
    if (BoostChosen != nullptr)
        BoostChosen->Invoke(BoostChosenArgs::New(id, activeDoubled, doubledByAd));
    return true;
}

void BoostOfferModel::ApplyChoice(int32_t id)
{
    activeRowId = id;
    // The doubling moves from the offer to the running boost; copying it after the reset below
    // would lose it. The next offer starts undoubled.
    activeDoubled = doubled;
    doubled = false;
    choicesValid = false;
    RandomPickRow* row = FindRow(id);
    // An unknown row gives a duration of 0, and the active state then ends at its first tick.
    activeDuration = row != nullptr ? static_cast<float>(row->get_DurationSeconds()) : 0.0f;
    if (BoostOption* option = OptionOf(id))
        option->Grant(Owner());
}

bool BoostOfferModel::SetDoubled(bool byAd)
{
    if (doubled)
        return false;
    doubled = true;
    doubledByAd = byAd;
    PrepareOption(choiceA);
    PrepareOption(choiceB);
    return true;
}

bool BoostOfferModel::get_IsActive()
{
    return Machine()->get_IsActive();
}

float BoostOfferModel::get_ActiveRemaining()
{
    return Machine()->get_ActiveRemaining();
}

System::TimeSpan BoostOfferModel::get_CooldownRemaining()
{
    return System::TimeSpan::FromSeconds(Machine()->get_CooldownRemaining());
}

RandomPickRow* BoostOfferModel::GetActiveRow()
{
    return get_IsActive() ? FindRow(activeRowId) : nullptr;
}

float BoostOfferModel::GetStatFactor(int32_t statId)
{
    RandomPickRow* row = GetActiveRow();
    if (row == nullptr || row->statId != statId)
        return 1.0f;
    // A row amount of 1.5 gives 1.5, or 3.0 when the boost was doubled; 1 leaves a multiplied stat
    // unchanged.
    return static_cast<float>(activeDoubled ? 2.0 * row->amount : row->amount);
}

// isDoubled comes from the caller, not from the model's flag, so either text can be asked for at
// any time. An id with neither option nor row gives an empty string.
corvane::String* BoostOfferModel::Describe(int32_t id, bool isDoubled, int32_t textSize)
{
    if (BoostOption* option = OptionOf(id))
        return option->Describe(isDoubled, textSize);
    RandomPickRow* row = FindRow(id);
    return row != nullptr ? row->GetBonusText(isDoubled, textSize) : corvane::String::Empty();
}

void BoostOfferModel::FinishCooldown()
{
    Machine()->SkipCooldown();
}

// Unlike ResetWith, this keeps the doubling and any pause. The choices are invalidated before the
// event, so a listener that reads them gets a new draw.
void BoostOfferModel::RestartOffer()
{
    choicesValid = false;
    Machine()->RestartCooldown(true);
    if (OfferRestarted != nullptr)
        OfferRestarted->Invoke();
}

// Runs when the machine passes from cooldown to ready; below the required stage the event is held
// back.
void BoostOfferModel::OnMachineReady()
{
    if (get_IsReady() && OfferReady != nullptr)
        OfferReady->Invoke();
}

CORVANE_DEFINE_CLASS(BoostChosenArgs, GameAssembly, "", "BoostChosenArgs", corvane::kClassPublic,
                     CORVANE_FIELD(chosenId, corvane::kFieldPublic),
                     CORVANE_FIELD(activeDoubled, corvane::kFieldPublic),
                     CORVANE_FIELD(doubledByAd, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(BoostChosenHandler, GameAssembly, "", "BoostChosenHandler",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(BoostChosenArgs*)>("Invoke"))
CORVANE_DEFINE_CLASS(BoostOfferSaveData, GameAssembly, "", "BoostOfferSaveData",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(doubled, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(
    BoostOfferModel, GameAssembly, "", "BoostOfferModel", corvane::kClassPublic, corvane::Implements<TickModel>(),
    CORVANE_FIELD(machine, corvane::kFieldPrivate), CORVANE_FIELD(choiceA, corvane::kFieldPrivate),
    CORVANE_FIELD(choiceB, corvane::kFieldPrivate), CORVANE_FIELD(choicesValid, corvane::kFieldPrivate),
    CORVANE_FIELD(activeRowId, corvane::kFieldPrivate), CORVANE_FIELD(activeDuration, corvane::kFieldPrivate),
    CORVANE_FIELD(doubled, corvane::kFieldPrivate), CORVANE_FIELD(doubledByAd, corvane::kFieldPrivate),
    CORVANE_FIELD(options, corvane::kFieldPrivate), CORVANE_FIELD(subscribed, corvane::kFieldPrivate),
    CORVANE_FIELD(activeDoubled, corvane::kFieldPrivate), CORVANE_FIELD(earningsHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(readyHandler, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(BoostChosen, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(BoostEnded, corvane::kFieldPublic), CORVANE_STATIC_FIELD(OfferReady, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(OfferRestarted, corvane::kFieldPublic), CORVANE_METHOD(Tick), CORVANE_METHOD(OnMachineReady),
    CORVANE_METHOD(RefreshChoices), CORVANE_METHOD(RestartOffer), CORVANE_METHOD(get_IsReady), CORVANE_METHOD(Choose),
    CORVANE_METHOD(SetDoubled), CORVANE_METHOD(get_ChoiceA), CORVANE_METHOD(get_ChoiceB), CORVANE_METHOD(Describe),
    CORVANE_METHOD(FinishCooldown))
