#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"

// A state the scene flow entered: its number.
class SceneFlowState : public corvane::Object
{
    CORVANE_CLASS(SceneFlowState, corvane::Object)

    static SceneFlowState* New(int32_t number);

    int32_t number = 0;
};

// Takes (the screen's value, the number of its list elements).
class SceneFlowScreenEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(SceneFlowScreenEvent, System::MulticastDelegate)
    void Invoke(int32_t value, int32_t elementCount);
};

// Takes (the new state).
class SceneFlowStateChanged : public System::MulticastDelegate
{
    CORVANE_CLASS(SceneFlowStateChanged, System::MulticastDelegate)
    void Invoke(SceneFlowState* state);
};

// The class-level events of the flow between scenes and modes.
class SceneFlow : public corvane::Object
{
    CORVANE_CLASS(SceneFlow, corvane::Object)

    // Raised by a scene-flow screen.
    static void RaiseScreenEvent(int32_t value, int32_t elementCount);
    static void RaiseStateChanged(SceneFlowState* state);

    static inline SceneFlowScreenEvent* ScreenEvent = nullptr;
    static inline SceneFlowStateChanged* StateChanged = nullptr;
};
