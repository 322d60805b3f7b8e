/*
 * Offers the reset with its reward and the last full run's time. SetArgs does the checks and fills
 * both texts from the player's progress; Confirm later asks the reset model again, so the reset
 * depends on the state at the press and not on what was checked at opening. The progress and its
 * reset model must exist, while a missing time record is allowed for.
 */
#include "Game/Views/Screens/ResetOfferScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Progress/ProgressResetModel.h"
#include "Game/Model/Scenes/Progress/ZoneBestTimes.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/TimeFormat.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TimeSpan.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/Text/Text.h"

using KestrumEngine::Object;

namespace
{
ProgressResetModel& RunningResetModel()
{
    return corvane::Required(corvane::Required(Game::get_Progress()).get_ProgressReset());
}

// The last full run's time in seconds; 0 without a record.
double LastFullRunSeconds()
{
    // The progress is required, but the times and the record are optional; 0 then tells SetArgs to
    // hide the time.
    ZoneBestTimes* times = corvane::Required(Game::get_Progress()).get_ZoneBestTimes();
    FullRunTimeRecord* record = times != nullptr ? times->get_FullRun() : nullptr;
    return record != nullptr ? record->lastTime : 0.0;
}
}

ResetOfferArgs* ResetOfferArgs::New()
{
    return static_cast<ResetOfferArgs*>(corvane::NewObject(corvane::ClassOf<ResetOfferArgs>()));
}

void ResetOfferScreen::Open(ScreenArgs* given)
{
    ScreenLoader::Open(get_StaticSceneName(), given);
}

corvane::String* ResetOfferScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void ResetOfferScreen::SetArgs(ScreenArgs* given)
{
    const corvane::Class& own = corvane::ClassOf<ResetOfferArgs>();
    // Accepts the class itself or a class derived from it. The null test comes first because the
    // class is read from the object.
    const bool isOwn = given != nullptr && (&given->GetClass() == &own || given->GetClass().IsSubclassOf(own, false));
    args = isOwn ? static_cast<ResetOfferArgs*>(given) : nullptr;
    ProgressResetModel& model = RunningResetModel();
    const double reward = model.GetReward();
    // A reward of exactly 1 passes, while 0.99 is refused even if the model allows a reset.
    if (reward < 1.0 || !model.get_CanReset())
    {
        GameLog::Error(corvane::String::New(kNotAllowedError));
        // The method does not return here, so the texts below are still filled on a screen that
        // has been told to close.
        CloseNow(false);
    }
    // The sign is put in front of the formatted number, so 12.5 reads as +12.5.
    if (Object::op_Implicit(rewardText))
        rewardText->set_text(
            corvane::String::Concat(corvane::String::New(kRewardPrefix),
                                    NumberFormat::FormatShort(corvane::String::New(kRewardFormat), reward)));
    const double seconds = LastFullRunSeconds();
    if (Object::op_Implicit(timeText))
    {
        // The duration is made into text first and then placed in the localized sentence as its
        // only argument.
        auto* arguments = corvane::Array<corvane::Object*>::New(1);
        (*arguments)[0] =
            TimeFormat::FormatDuration(System::TimeSpan::FromSeconds(seconds), kTimeLastUnit, kTimeUnits, false);
        timeText->set_text(Localization::Format(corvane::String::New(kTimeKey), arguments));
        // The label is switched in both directions, so one hidden for lack of a record comes back
        // when a later call finds a time above 0.
        timeText->get_gameObject()->SetActive(seconds > 0.0);
    }
}

void ResetOfferScreen::Confirm()
{
    // TryReset does the reset and tells whether it happened, so it must be called just once per
    // press.
    if (RunningResetModel().TryReset())
        CloseNow(true);
}

CORVANE_DEFINE_CLASS(ResetOfferArgs, GameAssembly, "", "ResetOfferArgs", corvane::kClassPublic, CORVANE_METHOD(New))
CORVANE_DEFINE_CLASS(ResetOfferScreen, GameAssembly, "", "ResetOfferScreen", corvane::kClassPublic,
                     CORVANE_FIELD(rewardText, corvane::kFieldPublic), CORVANE_FIELD(timeText, corvane::kFieldPublic),
                     CORVANE_FIELD(args, corvane::kFieldPrivate), CORVANE_METHOD(get_SceneName), CORVANE_METHOD(Open),
                     CORVANE_METHOD(SetArgs), CORVANE_METHOD(Confirm))
