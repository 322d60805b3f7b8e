#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class AnimationCurve;
class Coroutine;
class Transform;
}
namespace System
{
class MulticastDelegate;
}

// How the map camera moves now: whether a move is running and whether it may be cut short.
class ICameraMode : public corvane::Object
{
    CORVANE_CLASS(ICameraMode, corvane::Object)

    virtual bool IsBusy() { return false; }
    virtual bool CanInterrupt() { return true; }
};

class IdleMode : public ICameraMode
{
    CORVANE_CLASS(IdleMode, ICameraMode)

    static IdleMode* New();
};

// An eased move; whether it may be cut short is its own flag.
class TweenMode : public ICameraMode
{
    CORVANE_CLASS(TweenMode, ICameraMode)

    static TweenMode* New(bool canInterrupt);
    bool IsBusy() override { return true; }
    bool CanInterrupt() override { return canInterrupt; }
    void SetCanInterrupt(bool value) { canInterrupt = value; }

    bool canInterrupt = false;
};

class FollowMode : public ICameraMode
{
    CORVANE_CLASS(FollowMode, ICameraMode)

    static FollowMode* New();
    bool IsBusy() override { return true; }
};

// Pans the world map: the camera stays, the map's root moves on the horizontal plane so that a
// chosen point of the map comes to rest at the base position. Moves are coroutines of this
// component; a move asked for while another runs waits until the camera is idle. Selections pan to
// the selected target (cut short when the player touches the map ground), opened details pan there
// without interruption.
class MapCamera : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(MapCamera, KestrumEngine::CorvaneBehaviour)

    // No duration, and no cap override, for MoveTo: the move's length at the camera's speed, capped.
    static constexpr float kNone = -1.0f;

    void Awake();
    void OnEnable();
    void OnDisable();

    // Where the transform lies inside the moved map; zero for none.
    KestrumEngine::Vector3 TargetFor(KestrumEngine::Transform* t);
    void Apply();
    void SetOffset(float x, float z);
    // Puts the point at the base position at once.
    void JumpToward(KestrumEngine::Vector3 p);
    void Move(float dx, float dz);
    KestrumEngine::Vector3 get_Offset() { return offset; }
    KestrumEngine::Vector3 get_NegatedOffset() { return -offset; }
    bool IsBusy();
    // Ends the running move or follow when its mode allows it, or always when forced.
    void Stop(bool force);
    // An eased move that brings the target point to the base position. A duration or cap below 0
    // is none (kNone). Unlocks the map's input at its end when releaseLock is set.
    KestrumEngine::Coroutine* MoveTo(KestrumEngine::Vector3 target, float duration, float maxDurationOverride,
                                     bool interruptible, bool modeCanInterrupt, bool releaseLock);
    // Pans to the target's object (its map-target object; nothing for none).
    void Focus(corvane::Object* target, float maxDurationOverride, bool interruptible, bool modeCanInterrupt);
    void OnTargetSelected(corvane::Object* target) { Focus(target, 1.0f, true, true); }
    void OnDetailsOpened(corvane::Object* target, bool) { Focus(target, 1.0f, false, false); }
    void OnUserInteraction() { userInterrupted = true; }
    // Keeps the transform's point of the map at the base position at the camera's speed until
    // StopFollowing, then eases onto its last place.
    void Follow(KestrumEngine::Transform* t);
    void StopFollowing();

    corvane::Enumerator Tween(KestrumEngine::Vector3 from, KestrumEngine::Vector3 to, float duration,
                              bool interruptible, bool modeCanInterrupt, bool releaseLock);
    corvane::Enumerator FollowRoutine(KestrumEngine::Transform* t);

    KestrumEngine::Transform* root = nullptr;
    // Without keys, moves ease linearly.
    KestrumEngine::AnimationCurve* ease = nullptr;
    float speed = 2.0f;
    float maxDuration = 1.5f;
    KestrumEngine::Vector3 basePosition{0.0f, 0.0f, 0.0f};
    KestrumEngine::Vector3 offset{0.0f, 0.0f, 0.0f};
    ICameraMode* mode = nullptr;
    bool stopFollow = false;
    bool userInterrupted = false;
    System::MulticastDelegate* selectedHandler = nullptr;
    System::MulticastDelegate* openedHandler = nullptr;
    System::MulticastDelegate* interactionHandler = nullptr;

private:
    ICameraMode* Mode();
    float Eased(float t);
};
