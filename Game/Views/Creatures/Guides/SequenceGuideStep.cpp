/*
 * Waits for a scene-flow state change and then plays a scripted sequence as a nested coroutine.
 * Prepare connects OnStateChanged, which calls TryStart for a fitting state, and SequenceRoutine
 * creates and runs the sequence. The subscribed flag keeps connecting and disconnecting in step,
 * since several lifecycle methods lead to each.
 */
#include "Game/Views/Creatures/Guides/SequenceGuideStep.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/SceneFlow/SceneFlow.h"
#include "Game/Model/Screens/ScriptedSequences.h"
#include "Platform/Corvane/String.h"

bool SequenceGuideStep::Prepare()
{
    if (IsDone(kKind))
        return true;
    if (!subscribed)
    {
        stateHandler =
            EventSubscription::HandlerOf(corvane::ClassOf<SceneFlowStateChanged>(), this, "OnStateChanged", 1);
        EventSubscription::Connect(SceneFlow::StateChanged, stateHandler);
        subscribed = true;
    }
    return false;
}

void SequenceGuideStep::Start()
{
    started = true;
    Prepare();
}

void SequenceGuideStep::OnEnable()
{
    if (started)
        Prepare();
}

void SequenceGuideStep::Unsubscribe()
{
    if (!subscribed)
        return;
    EventSubscription::Disconnect(SceneFlow::StateChanged, stateHandler);
    subscribed = false;
}

void SequenceGuideStep::Finish()
{
    Unsubscribe();
    Complete();
}

void SequenceGuideStep::OnDestroy()
{
    Finish();
}

void SequenceGuideStep::OnStateChanged(SceneFlowState* state)
{
    // States numbered 0 or -1 start the step, 1 does not, and a null state is ignored.
    if (state != nullptr && state->number <= 0)
        TryStart();
}

corvane::Enumerator SequenceGuideStep::SequenceRoutine()
{
    co_yield nullptr;
    corvane::IteratorBlock* sequence =
        ScriptedSequences::Create(corvane::String::New(kSequenceName), corvane::Array<corvane::Object*>::New(0));
    // The handler is still connected on this path, so a later fitting state can call TryStart
    // again.
    if (sequence == nullptr)
    {
        // Nothing ran: the step stays to be played once the sequence exists.
        aborted = true;
        co_return;
    }
    // The routine resumes here once the nested coroutine has ended; only then is the listener
    // dropped.
    co_yield StartCoroutine(sequence);
    Unsubscribe();
}

CORVANE_DEFINE_CLASS(SequenceGuideStep, GameAssembly, "", "SequenceGuideStep", corvane::kClassPublic,
                     CORVANE_FIELD(subscribed, corvane::kFieldPrivate), CORVANE_FIELD(started, corvane::kFieldPrivate),
                     CORVANE_FIELD(stateHandler, corvane::kFieldPrivate), CORVANE_METHOD(Start),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnDestroy),
                     CORVANE_METHOD(OnStateChanged), CORVANE_METHOD(Prepare), CORVANE_METHOD(Unsubscribe),
                     CORVANE_METHOD(Finish))
