#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class TransitionOverlay;
namespace corvane
{
class Enumerator;
}
namespace KestrumEngine
{
class GameObject;
}

// Takes (the overlay, once it covers the screen).
class TransitionCovered : public System::MulticastDelegate
{
    CORVANE_CLASS(TransitionCovered, System::MulticastDelegate)
    void Invoke(TransitionOverlay* overlay);
};

// The full-screen overlay that covers a change of scene or mode. It is made once from the prefab
// the game configuration provides and kept across scene loads, and plays its entry state on the
// animator of its game object. The entry animation's event marks the covered point; an overlay
// whose animator has no controller reaches it after its cover time on the game clock.
class TransitionOverlay : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TransitionOverlay, KestrumEngine::CorvaneBehaviour)

public:
    // Plays the first entry animation for kind true and the second for kind false; at the covered
    // point activates the blocking object and calls the callback once with the overlay. Null when
    // there is no prefab.
    static TransitionOverlay* Show(bool kind, bool holdCovered, TransitionCovered* callback);
    // Lets the animation go on (animator speed 1) and deactivates the blocking object when the cover
    // activated it.
    void Finish();
    // What the covered point does, once per Show: hold when asked to (animator speed 0), block input,
    // call back once. The entry animation's event calls it.
    void OnCovered();

    // Whether the overlay holds at its covered point (its animation paused) until Finish.
    bool get_IsHeld() { return held; }
    corvane::String* get_PlayedState() { return playedState; }

    static void set_Prefab(TransitionOverlay* prefab) { s_Prefab = prefab; }
    static TransitionOverlay* get_Instance() { return s_Instance; }

    static constexpr char kFirstStateName[] = "CoverIn";
    static constexpr char kSecondStateName[] = "CoverInAlternate";

    static inline TransitionOverlay* s_Prefab = nullptr;
    static inline TransitionOverlay* s_Instance = nullptr;

    KestrumEngine::GameObject* blockingObject = nullptr;
    float coverSeconds = 0.5f;
    TransitionCovered* callback = nullptr;
    bool holdCovered = false;
    // The entry animation that was asked for last.
    corvane::String* playedState = nullptr;
    bool held = false;
    bool blockingChanged = false;
    int32_t showCount = 0;
    // A Show waits for its covered point.
    bool coverPending = false;

private:
    corvane::Enumerator CoverAfterDelay(int32_t show);
    // Sets the speed of the overlay's animator, when it has one.
    void SetAnimatorSpeed(float speed);
};
