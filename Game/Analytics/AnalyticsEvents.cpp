#include "Game/Analytics/AnalyticsEvents.h"

#include "Game/Analytics/AnalyticsDispatcher.h"
#include "Game/Creatures/Progress/Game.h"
#include "Game/Creatures/Progress/PlayerProgress.h"
#include "Game/Creatures/Progress/ProgressWipe.h"
#include "Game/GameAssembly.h"
#include "Game/Scenes/Progress/StageProgressModel.h"
#include "Game/Services/GameLog.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Logging/Debug.h"

namespace
{
System::Action* BuilderHandler(const char* method)
{
    return static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), nullptr, *corvane::ClassOf<AnalyticsEvents>().FindMethod(method, 0)));
}

template<class Builder>
void RunGuarded(Builder builder)
{
    try
    {
        builder();
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        GameLog::LogException(corvane::String::New(AnalyticsEvents::kBuilderFailed), thrown.GetException());
    }
}
}

void AnalyticsEvents::TipClosed(corvane::String*)
{
    if (tipClosedReported)
        return;
    tipClosedReported = true;
    GameLog::Info(corvane::String::Concat(corvane::String::New(kNotSentMessage), corvane::String::New(kTipClosed)));
}

void AnalyticsEvents::ProgressWiped(WipeRecord*)
{
    if (progressWipedReported)
        return;
    progressWipedReported = true;
    GameLog::Info(corvane::String::Concat(corvane::String::New(kNotSentMessage), corvane::String::New(kProgressWiped)));
}

void AnalyticsEvents::Enable()
{
    KestrumEngine::Debug::Log(corvane::String::New(kEnabledLine));
    throttle = ThrottleTable::New();
    Subscribe();
}

void AnalyticsEvents::Disable()
{
    KestrumEngine::Debug::Log(corvane::String::New(kDisabledLine));
    Unsubscribe();
}

void AnalyticsEvents::Subscribe()
{
    if (subscribed)
        return;
    subscribed = true;
    StageProgressModel::HighestStageChanged = static_cast<System::Action*>(System::MulticastDelegate::Combine(
        StageProgressModel::HighestStageChanged, BuilderHandler("HandleHighestStageReached")));
}

void AnalyticsEvents::Unsubscribe()
{
    if (!subscribed)
        return;
    subscribed = false;
    StageProgressModel::HighestStageChanged = static_cast<System::Action*>(System::MulticastDelegate::Remove(
        StageProgressModel::HighestStageChanged, BuilderHandler("HandleHighestStageReached")));
}

void AnalyticsEvents::HandleHighestStageReached()
{
    RunGuarded([] { OnHighestStageReached(); });
}

void AnalyticsEvents::OnHighestStageReached()
{
    StageProgressModel& stages = corvane::Required(Game::get_Progress()->get_StageProgress());
    const int32_t current = stages.GetCurrent()->get_Number();
    const int32_t highest = stages.get_HighestStage();
    if (current < highest || lastReportedHighestStage >= highest)
        return;
    RefreshProperties({6, 7});
    lastReportedHighestStage = highest;
    auto* parameters = Parameters::New();
    AddStandardParameters(parameters);
    Send(corvane::String::New(kStageRecordEvent), parameters, kStageRecordInterval);
}

CORVANE_DEFINE_CLASS(ThrottleEntry, GameAssembly, "", "ThrottleEntry", corvane::kClassPublic,
                     CORVANE_FIELD(lastSent, corvane::kFieldPublic),
                     CORVANE_FIELD(suppressedCount, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(AnalyticsEvents, GameAssembly, "", "AnalyticsEvents", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(tipClosedReported, corvane::kFieldPrivate), CORVANE_METHOD(TipClosed),
                     CORVANE_STATIC_FIELD(progressWipedReported, corvane::kFieldPrivate), CORVANE_METHOD(ProgressWiped),
                     CORVANE_STATIC_FIELD(throttle, corvane::kFieldPrivate), CORVANE_METHOD(Enable),
                     CORVANE_METHOD(Disable), CORVANE_METHOD(HandleHighestStageReached))
