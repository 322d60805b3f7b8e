/*
 * Runs the stage being played: one current play at a time, replaced whenever it reports a state
 * change or a stage is asked for. The single instance subscribes on first use to play state
 * changes, the loading moment and the game clock, and passes clock ticks to the current play.
 * Every replacement goes through ReleaseCurrent, which clears the current play before releasing
 * it. Completing a stage either advances to the next play or hands over to the scene transition
 * service.
 */
#include "Game/Screens/ActiveContent.h"

#include "Game/Creatures/Common/Encounter.h"
#include "Game/Creatures/Common/GameClock.h"
#include "Game/Creatures/Common/StageRef.h"
#include "Game/Creatures/Progress/Game.h"
#include "Game/Creatures/Progress/IdFlagsModel.h"
#include "Game/Creatures/Progress/PlayerProgress.h"
#include "Game/GameAssembly.h"
#include "Game/Scenes/Progress/StageProgressModel.h"
#include "Game/Screens/SceneTransitionService.h"
#include "Game/Screens/StagePlay.h"
#include "Game/Services/EventSubscription.h"
#include "Game/TapLoop/GameplayLocks.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/Component.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"

#include <algorithm>

namespace ActiveContentParts
{
StageProgressModel* Stages()
{
    return Game::get_Progress()->get_StageProgress();
}

template<class Event>
System::MulticastDelegate* HandlerOf(ActiveContent* content, const char* method, int arguments)
{
    // The method is looked up by name and argument count, so each handler must be listed in the
    // class definition below under the name Subscribe gives.
    return System::MulticastDelegate::New(corvane::ClassOf<Event>(), content,
                                          *corvane::ClassOf<ActiveContent>().FindMethod(method, arguments));
}
}

void StageCompletedEvent::Invoke(StageRef* stage)
{
    // A StageRef is an object reference, so the pointer itself is the argument rather than the
    // address of a variable holding it.
    void* arguments[] = {stage};
    MulticastDelegate::Invoke(arguments);
}

ActiveContent* ActiveContent::get_Instance()
{
    if (instance == nullptr)
    {
        // The instance is stored before it subscribes, so a call to get_Instance made meanwhile
        // answers the same object instead of making a second.
        instance = static_cast<ActiveContent*>(corvane::NewObject(corvane::ClassOf<ActiveContent>()));
        instance->Subscribe();
    }
    return instance;
}

void ActiveContent::Subscribe()
{
    if (subscribed)
        return;
    // The delegates are kept in fields because Unsubscribe has to disconnect the very ones
    // connected here. The flag keeps a repeated call from connecting a second set, which would
    // deliver each event twice.
    stateHandler = ActiveContentParts::HandlerOf<StagePlayStateChanged>(this, "OnPlayStateChanged", 2);
    loadingHandler = ActiveContentParts::HandlerOf<System::Action>(this, "OnLoadingSecond", 0);
    tickHandler = ActiveContentParts::HandlerOf<GameClockTick>(this, "OnTicked", 1);
    EventSubscription::Connect(StagePlay::StateChanged, stateHandler);
    EventSubscription::Connect(SceneTransitionService::LoadingSecond, loadingHandler);
    EventSubscription::Connect(GameClock::Ticked, tickHandler);
    subscribed = true;
}

void ActiveContent::Unsubscribe()
{
    if (!subscribed)
        return;
    EventSubscription::Disconnect(StagePlay::StateChanged, stateHandler);
    EventSubscription::Disconnect(SceneTransitionService::LoadingSecond, loadingHandler);
    EventSubscription::Disconnect(GameClock::Ticked, tickHandler);
    subscribed = false;
}

void ActiveContent::StartCurrentStage()
{
    StageProgressModel* stages = ActiveContentParts::Stages();
    const int32_t mode = stages->get_Mode();
    // A boss fight is not resumed as such: with the saved mode kBossMode the stage starts in
    // kRepeatMode, and other modes are kept. RestartStage, in contrast, keeps the boss mode.
    SwitchToStage(stages->get_CurrentStage(), mode == kBossMode ? kRepeatMode : mode);
}

void ActiveContent::RestartStage()
{
    StageProgressModel* stages = ActiveContentParts::Stages();
    SwitchToStage(stages->get_CurrentStage(), stages->get_Mode());
}

corvane::Object* ActiveContent::ReleaseCurrent()
{
    if (play == nullptr)
        return nullptr;
    StagePlay* released = play;
    // Cleared before Release runs, so a state change the old play raises while being released
    // fails the current-play test in OnPlayStateChanged and cannot start another play.
    play = nullptr;
    previousPlay = released;
    return released->Release();
}

void ActiveContent::Clear()
{
    ReleaseCurrent();
    play = nullptr;
    // ReleaseCurrent has just stored the released play here, so it must be dropped after that
    // call, not before.
    previousPlay = nullptr;
}

void ActiveContent::Reset()
{
    Clear();
}

void ActiveContent::AcquireLock()
{
    Game::get_Progress()->get_GameplayLocks()->Acquire(corvane::String::New(kLockKey));
}

bool ActiveContent::GetCurrentValue(bool argument)
{
    // This and the other accessors for the current play answer false, kDefaultMode or null while
    // there is none.
    return play != nullptr && play->GetValue(argument);
}

bool ActiveContent::IsFinalPhase()
{
    return play != nullptr && play->HasResult();
}

int32_t ActiveContent::get_CurrentMode()
{
    return play != nullptr ? play->Mode : kDefaultMode;
}

void ActiveContent::RunCurrentAction()
{
    if (play != nullptr)
        play->RunAction();
}

KestrumEngine::Object* ActiveContent::GetCurrentView()
{
    return play != nullptr ? play->GetView() : nullptr;
}

bool ActiveContent::Hit(corvane::Object* argument)
{
    return play != nullptr && play->TryAdvance(argument);
}

void ActiveContent::SwitchToStage(StageRef* stage, int32_t mode)
{
    // Stage numbers start at 1 here: a stage numbered 0 or below is played as number 1 of the same
    // group.
    StageRef* target = StageRef::New(corvane::Required(stage).get_Group(), std::max(stage->get_Number(), 1));
    // The old play is released first because what its Release returns is handed to the new play.
    corvane::Object* handover = ReleaseCurrent();
    play = StagePlay::CreateForStage(handover, target, mode);
}

void ActiveContent::Advance(int32_t state)
{
    // The next play is made while the current one is still held, since ReleaseCurrent clears the
    // field. A null result leaves no current play.
    StagePlay* next = play != nullptr ? play->CreateNext(state) : nullptr;
    ReleaseCurrent();
    play = next;
}

// Only the current play moves the content on: a released play has had its say.
void ActiveContent::OnPlayStateChanged(StagePlay* changed, int32_t state)
{
    if (changed == nullptr || changed != play)
        return;
    StagePlay* next = changed->CreateNext(state);
    // The stage and mode to come are recorded before the current play is released or its
    // completion is announced, so StageCompleted listeners already find them recorded.
    if (next != nullptr)
        ActiveContentParts::Stages()->SetStage(next->Stage, next->Mode, false);
    // Completion needs both state 0 and a play that wants a next one; any other state goes
    // straight on to the following play.
    if (state != 0 || !changed->WantsNextPlay())
        Advance(state);
    else
        CompleteStage(changed);
}

void ActiveContent::CompleteStage(StagePlay* completed)
{
    StageRef* stage = completed->Stage;
    // Listeners hear of stages of every group; the zone and world steps below are for the main
    // group only.
    if (StageCompleted != nullptr)
        StageCompleted->Invoke(stage);
    if (stage->get_Group() != StagePlay::kMainGroup)
        return;
    PlayerProgress* progress = Game::get_Progress();
    StageProgressModel* stages = progress->get_StageProgress();
    // The last stage of a zone is the one whose index equals the count, such as index 10 of 10.
    if (stage->get_Index() == stage->get_Count())
    {
        stages->EndZoneRun(stage);
        // The world counts as completed when the stage just ended lies directly below the highest
        // one, for example number 49 with a highest stage of 50. The flag is added and the method
        // returns, so no next play is made here.
        if (stage->get_Number() + 1 == stages->get_HighestStage())
        {
            progress->get_IdFlags()->Add(kWorldCompletedFlag);
            SceneTransitionService::get_Instance()->OpenFirst(nullptr);
            return;
        }
    }
    // At the stage cap there is no advance; the scene transition service opens instead.
    if (!stages->get_IsAtStageCap() && !completed->ContinuesAfterStage())
    {
        Advance(0);
        return;
    }
    SceneTransitionService::get_Instance()->OpenFirst(nullptr);
}

void ActiveContent::OnLoadingSecond()
{
    // No new play is made at this point, so ticks do nothing until a stage is started again.
    ReleaseCurrent();
}

void ActiveContent::OnTicked(float seconds)
{
    if (play != nullptr)
        play->Tick(seconds);
}

void ActiveContent::SuspendCompanion()
{
    // The companion may be unset or already destroyed; both cases are passed over.
    if (KestrumEngine::Object::op_Implicit(companion))
        companion->set_enabled(false);
}

void ActiveContent::ResumeCompanion()
{
    if (KestrumEngine::Object::op_Implicit(companion))
        companion->set_enabled(true);
}

CORVANE_DEFINE_CLASS(StageCompletedEvent, GameAssembly, "", "StageCompletedEvent",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(StageRef*)>("Invoke"))
CORVANE_DEFINE_CLASS(
    ActiveContent, GameAssembly, "", "ActiveContent", corvane::kClassPublic,
    CORVANE_FIELD(current, corvane::kFieldPrivate), CORVANE_FIELD(contentCamera, corvane::kFieldPrivate),
    CORVANE_FIELD(anchor, corvane::kFieldPrivate), CORVANE_FIELD(play, corvane::kFieldPrivate),
    CORVANE_FIELD(previousPlay, corvane::kFieldPrivate), CORVANE_FIELD(subscribed, corvane::kFieldPrivate),
    CORVANE_FIELD(companion, corvane::kFieldPrivate), CORVANE_METHOD(SuspendCompanion), CORVANE_METHOD(ResumeCompanion),
    CORVANE_FIELD(stateHandler, corvane::kFieldPrivate), CORVANE_FIELD(loadingHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(tickHandler, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(instance, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(StageCompleted, corvane::kFieldPublic), CORVANE_METHOD(get_Instance), CORVANE_METHOD(Query),
    CORVANE_METHOD(GetContentCamera), CORVANE_METHOD(OnPlayStateChanged), CORVANE_METHOD(OnLoadingSecond),
    CORVANE_METHOD(OnTicked), CORVANE_METHOD(StartCurrentStage), CORVANE_METHOD(RestartStage))
