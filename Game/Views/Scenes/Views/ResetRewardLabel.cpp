/*
 * Reads the running game's reset model and stage progress and writes them into two texts and two
 * switchable objects. No figures are cached: the event handlers just run Refresh, which reads
 * everything again. OnEnable draws once and then subscribes, and OnDisable unsubscribes with the
 * stored handlers, so changes made while disabled show at the next enable. The jump to the map is
 * separate and shares only the reset check.
 */
#include "Game/Views/Scenes/Views/ResetRewardLabel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/Creatures/Routes/RouteRegistry.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Progress/BoostItemModel.h"
#include "Game/Model/Scenes/Progress/ProgressResetModel.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Game/Model/TapLoop/LevelledEntry.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/Text/Text.h"

using KestrumEngine::Object;

namespace
{
// Null both without progress and when the progress has no reset model, so callers need a single
// null test.
ProgressResetModel* RunningResetModel()
{
    PlayerProgress* progress = Game::get_Progress();
    return progress != nullptr ? progress->get_ProgressReset() : nullptr;
}

// The amount is turned into text first, so the localized text under the key receives a ready
// string as its only argument.
corvane::String* FormatAmount(corvane::String* key, double amount)
{
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = NumberFormat::FormatShort(corvane::String::New(ResetRewardLabel::kShortFormat), amount);
    return Localization::Format(key, arguments);
}
}

bool ResetRewardLabel::CanResetNow()
{
    ProgressResetModel* model = RunningResetModel();
    return model != nullptr && model->get_CanReset();
}

void ResetRewardLabel::ShowResetOnMap()
{
    // Checked at the time of the call, so the answer does not depend on when the label was last
    // refreshed.
    if (!CanResetNow())
        return;
    auto* arguments = corvane::Array<corvane::String*>::New(1);
    (*arguments)[0] = corvane::String::New(ProgressResetModel::kRewardSource);
    RouteRegistry::NavigateTo(corvane::String::New(kMapCommand), arguments);
}

void ResetRewardLabel::OnEnable()
{
    Refresh();
    // Each event gets its own stored handler, though three of them lead to the same method. The
    // method names are plain strings, so renaming a method means changing them here too.
    levelledHandler = EventSubscription::HandlerOf(corvane::ClassOf<LevelledEntryEvent>(), this, "OnEntryChanged", 1);
    takenHandler = EventSubscription::HandlerOf(corvane::ClassOf<LevelledEntryEvent>(), this, "OnEntryChanged", 1);
    entryResetHandler = EventSubscription::HandlerOf(corvane::ClassOf<LevelledEntryEvent>(), this, "OnEntryChanged", 1);
    boostHandler = EventSubscription::HandlerOf(corvane::ClassOf<BoostItemChanged>(), this, "OnBoostItemChanged", 1);
    EventSubscription::Connect(LevelledEntriesModel::EntryLevelled, levelledHandler);
    EventSubscription::Connect(LevelledEntriesModel::EntryTaken, takenHandler);
    EventSubscription::Connect(LevelledEntriesModel::EntryReset, entryResetHandler);
    EventSubscription::Connect(BoostItem::Changed, boostHandler);
}

void ResetRewardLabel::OnDisable()
{
    // Takes the delegates that OnEnable stored; without this step the events would keep calling a
    // disabled label.
    EventSubscription::Disconnect(LevelledEntriesModel::EntryLevelled, levelledHandler);
    EventSubscription::Disconnect(LevelledEntriesModel::EntryTaken, takenHandler);
    EventSubscription::Disconnect(LevelledEntriesModel::EntryReset, entryResetHandler);
    EventSubscription::Disconnect(BoostItem::Changed, boostHandler);
}

// The entry is ignored because Refresh reads the models; the parameter is there to fit the event.
void ResetRewardLabel::OnEntryChanged(LevelledEntry*)
{
    Refresh();
}

void ResetRewardLabel::OnBoostItemChanged(BoostItem*)
{
    Refresh();
}

void ResetRewardLabel::Refresh()
{
    const bool allowed = CanResetNow();
    if (Object::op_Implicit(availableObjectA))
        availableObjectA->SetActive(allowed);
    if (Object::op_Implicit(availableObjectB))
        availableObjectB->SetActive(allowed);
    // The objects are set before this exit: without a model CanResetNow is false, so both are
    // hidden, while the texts keep what they last showed.
    ProgressResetModel* model = RunningResetModel();
    if (model == nullptr)
        return;
    if (Object::op_Implicit(rewardText))
        rewardText->set_text(FormatAmount(corvane::String::New(kRewardKey), model->GetReward()));
    // Not tested for null: the model was just found through this same progress.
    PlayerProgress& progress = *Game::get_Progress();
    StageProgressModel* stages = progress.get_StageProgress();
    // Without stage progress the step is computed for stage 0.
    const int32_t stage = stages != nullptr ? stages->GetCurrent()->get_Number() : 0;
    const double next = Progression::GetRepeatedGrowthStep(stage);
    if (nextGainKey == nullptr || nextGainKey->get_Length() == 0)
        nextGainKey = corvane::String::New(kRewardKey);
    if (Object::op_Implicit(nextGainText))
        nextGainText->set_text(FormatAmount(nextGainKey, next));
}

CORVANE_DEFINE_CLASS(
    ResetRewardLabel, GameAssembly, "", "ResetRewardLabel", corvane::kClassPublic,
    CORVANE_FIELD(availableObjectA, corvane::kFieldPublic), CORVANE_FIELD(availableObjectB, corvane::kFieldPublic),
    CORVANE_FIELD(rewardText, corvane::kFieldPublic), CORVANE_FIELD(nextGainText, corvane::kFieldPublic),
    CORVANE_FIELD(nextGainKey, corvane::kFieldPublic), CORVANE_FIELD(levelledHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(takenHandler, corvane::kFieldPrivate), CORVANE_FIELD(entryResetHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(boostHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable),
    CORVANE_METHOD(Refresh), CORVANE_METHOD(OnEntryChanged), CORVANE_METHOD(OnBoostItemChanged),
    CORVANE_METHOD(CanResetNow))
