/*
 * Carries two class-level notifications from the code that raises them to the delegates held in
 * static fields. A raise reads its field, does nothing when that is null, and otherwise calls the
 * typed Invoke, which packs its parameters into an untyped array for the multicast delegate base.
 */
#include "Game/Model/SceneFlow/SceneFlow.h"

#include "Game/Base/GameAssembly.h"

SceneFlowState* SceneFlowState::New(int32_t number)
{
    auto* state = static_cast<SceneFlowState*>(corvane::NewObject(corvane::ClassOf<SceneFlowState>()));
    state->number = number;
    return state;
}

void SceneFlowScreenEvent::Invoke(int32_t value, int32_t elementCount)
{
    // The integers go in as addresses of the parameters, so the array is valid just until this
    // call returns.
    void* arguments[] = {&value, &elementCount};
    MulticastDelegate::Invoke(arguments);
}

void SceneFlowStateChanged::Invoke(SceneFlowState* state)
{
    // An object goes in as the pointer itself, not as the address of the parameter, unlike the
    // integers of the screen event.
    void* arguments[] = {state};
    MulticastDelegate::Invoke(arguments);
}

void SceneFlow::RaiseScreenEvent(int32_t value, int32_t elementCount)
{
    // The field is read once into a local, so the null test and the call use the same delegate.
    if (SceneFlowScreenEvent* handlers = ScreenEvent)
        handlers->Invoke(value, elementCount);
}

void SceneFlow::RaiseStateChanged(SceneFlowState* state)
{
    if (SceneFlowStateChanged* handlers = StateChanged)
        handlers->Invoke(state);
}

CORVANE_DEFINE_CLASS(SceneFlowState, GameAssembly, "", "SceneFlowState", corvane::kClassPublic,
                     CORVANE_FIELD(number, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(SceneFlowScreenEvent, GameAssembly, "", "SceneFlowScreenEvent",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(int32_t, int32_t)>("Invoke"))
CORVANE_DEFINE_CLASS(SceneFlowStateChanged, GameAssembly, "", "SceneFlowStateChanged",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(SceneFlowState*)>("Invoke"))
CORVANE_DEFINE_CLASS(SceneFlow, GameAssembly, "", "SceneFlow", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(ScreenEvent, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(StateChanged, corvane::kFieldPublic), CORVANE_METHOD(RaiseScreenEvent),
                     CORVANE_METHOD(RaiseStateChanged))
