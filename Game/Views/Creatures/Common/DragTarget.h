#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class DragTarget;
namespace KestrumEngine
{
struct Vector3;
}

// Takes the target concerned.
class DragTargetEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(DragTargetEvent, System::MulticastDelegate)
    void Invoke(DragTarget* target);
};

// A scene object a finger can grab and pull: the touch input feeds it the finger's offset from
// where the touch began until the finger is lifted or the touch is cancelled.
class DragTarget : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(DragTarget, KestrumEngine::CorvaneBehaviour)

public:
    // The first drag of a touch grabs the target; lifting or cancelling the touch lets it go.
    void OnDrag(KestrumEngine::Vector3 offset);
    void OnRelease(KestrumEngine::Vector3 offset);
    // The touch was cancelled, lifted over the UI or while input was locked.
    void OnCancel();
    // How far the target is pulled, 0 to 1 of its pull range; 0 while it is not held.
    float get_PullAmount();
    bool get_IsPulledHalfway() { return held && get_PullAmount() >= 0.5f; }
    bool get_IsHeld() { return held; }

    // Screen units of a full pull.
    float pullRange = 200.0f;
    bool held = false;
    float pullDistance = 0.0f;

    // The first drag of a touch; the touch lifted; the touch cancelled.
    static inline DragTargetEvent* Grabbed = nullptr;
    static inline DragTargetEvent* Released = nullptr;
    static inline DragTargetEvent* Cancelled = nullptr;

private:
    void LetGo(DragTargetEvent* event);
};
