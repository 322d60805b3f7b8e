/*
 * Shows gameplay tips as toasts when certain encounters start during the early stages. Start
 * decides once whether to listen at all; each started encounter then passes through the kind,
 * stage and boss checks before a tip is picked. The chosen tip runs as a coroutine that waits,
 * enqueues the toast, keeps it up for a fixed time and dismisses it. Disabling the component ends
 * both the listening and any running sequence.
 */
#include "Game/Views/Screens/StageTips.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Views/Screens/Toasts.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Services/Random.h"
#include "ScriptAPI/Services/Time.h"

#include <algorithm>

namespace stage_tips
{
EncounterEvent* HandlerOn(StageTips* tips, const char* method)
{
    return static_cast<EncounterEvent*>(System::MulticastDelegate::New(
        corvane::ClassOf<EncounterEvent>(), tips, *corvane::ClassOf<StageTips>().FindMethod(method, 1)));
}
}

// Read from the progress on every call, so a component that lives across several stages sees the
// present one.
int32_t StageTips::CurrentStage()
{
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    return corvane::Required(corvane::Required(progress.get_StageProgress()).GetCurrent()).number;
}

void StageTips::Start()
{
    if (CurrentStage() > LastStage)
        return;
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    // A count above zero under key 0 keeps the tips off for this component.
    if (corvane::Required(progress.get_KeyedCounts()).GetOrDefault(0) <= 0)
        Subscribe();
}

void StageTips::OnDisable()
{
    Unsubscribe();
    StopAllCoroutines();
}

void StageTips::Subscribe()
{
    // Combining the handler twice would start two tip sequences for one encounter.
    if (subscribed)
        return;
    if (startedHandler == nullptr)
        startedHandler = stage_tips::HandlerOn(this, "OnEncounterStarted");
    // Combine returns the joined delegate and does not change the old one, so the result must be
    // stored back.
    Encounter::Started =
        static_cast<EncounterEvent*>(System::MulticastDelegate::Combine(Encounter::Started, startedHandler));
    subscribed = true;
}

void StageTips::Unsubscribe()
{
    if (!subscribed)
        return;
    Encounter::Started =
        static_cast<EncounterEvent*>(System::MulticastDelegate::Remove(Encounter::Started, startedHandler));
    subscribed = false;
}

void StageTips::OnEncounterStarted(Encounter* encounter)
{
    const int32_t stage = CurrentStage();
    Encounter& started = corvane::Required(encounter);
    // A boss past LastKindThreeStage fails this first test but still gets its tip from the second.
    // Listening ends only at an encounter that matches neither, once LastStage is reached.
    if (started.stageKind == kTipKind && stage <= LastKindThreeStage)
        ShowTip(stage, encounter);
    else if (started.get_IsBoss())
        ShowTip(stage, encounter);
    else if (stage >= LastStage)
        Unsubscribe();
}

void StageTips::ShowTip(int32_t stage, Encounter* encounter)
{
    if (stage < FirstStage || stage > LastStage || corvane::Required(encounter).SuppressesTips())
        return;
    // The rotation needs at least one tip: a scene without tips shows none.
    const int32_t count = tips != nullptr ? tips->get_Length() : 0;
    // Also keeps the remainder below from dividing by zero.
    if (count == 0)
        return;
    // With four tips, stage 5 gives (5 + 3) % 4 = 0 for a boss and (5 - 2) % 4 = 3 otherwise, as
    // long as the stage is below RandomFromStage. The lower bound of 0 matters for stage 1, where
    // 1 - 2 would give a negative index.
    const int32_t rotation = std::max(0, encounter->get_IsBoss() ? stage + 3 : stage - 2);
    const int32_t index = stage < RandomFromStage ? rotation % count : KestrumEngine::Random::Range(0, count);
    corvane::String* tip = (*tips)[static_cast<size_t>(index)];
    // An empty entry keeps its place in the rotation but shows nothing.
    if (tip != nullptr && tip->get_Length() > 0)
        StartCoroutine(TipSequence(tip, encounter));
}

corvane::Enumerator StageTips::TipSequence(corvane::String* tip, Encounter* encounter)
{
    co_yield KestrumEngine::WaitForSeconds::New(kFirstDelay);
    if (encounter->get_IsBoss())
    {
        // Bosses get a second wait, and one that is no longer active after it gets no toast. Other
        // encounters are not checked again.
        co_yield KestrumEngine::WaitForSeconds::New(kBossDelay);
        if (!encounter->get_Active())
            co_return;
    }
    Toasts::Enqueue(ToastRequest::New(tip, nullptr, true));
    float timer = 0.0f;
    // Reset before the handler is attached, so only defeats from this point on count.
    defeatedCount = 0;
    EncounterEvent* defeatedHandler = stage_tips::HandlerOn(this, "OnEncounterDefeated");
    Encounter::Defeated =
        static_cast<EncounterEvent*>(System::MulticastDelegate::Combine(Encounter::Defeated, defeatedHandler));
    // Yielding null resumes on the next frame, so the timer adds up frame times until the first
    // defeat or the full time.
    while (defeatedCount < 1 && timer < kShownSeconds)
    {
        timer += KestrumEngine::Time::get_deltaTime();
        co_yield nullptr;
    }
    // The same delegate object that was added is removed, as soon as the wait is over.
    Encounter::Defeated =
        static_cast<EncounterEvent*>(System::MulticastDelegate::Remove(Encounter::Defeated, defeatedHandler));
    // The timer is not reset, so an early defeat does not shorten the display: after one at 2
    // seconds the count goes on from 2 up to kShownSeconds.
    while (timer < kShownSeconds)
    {
        timer += KestrumEngine::Time::get_deltaTime();
        co_yield nullptr;
    }
    Toasts::DismissCurrent();
}

CORVANE_DEFINE_CLASS(StageTips, GameAssembly, "", "StageTips", corvane::kClassPublic,
                     CORVANE_FIELD(tips, corvane::kFieldPublic), CORVANE_FIELD(subscribed, corvane::kFieldPrivate),
                     CORVANE_FIELD(startedHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(defeatedCount, corvane::kFieldPrivate), CORVANE_METHOD(Start),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(Subscribe), CORVANE_METHOD(Unsubscribe),
                     CORVANE_METHOD(OnEncounterStarted), CORVANE_METHOD(OnEncounterDefeated))
