/*
 * Pans the map by writing its root's position as the base position plus an offset. Three static
 * events feed it: a selection or opened details start a move, and a tap on empty ground raises a
 * flag that a running move may obey. The current mode object acts as a lock between the
 * coroutines: each waits until it is idle, puts in its own mode and returns to idle when it ends.
 * Targets are points inside the map and offsets are their negatives, and that sign change links
 * the methods.
 */
#include "Game/Views/Scenes/WorldMap/MapCamera.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Views/Scenes/WorldMap/MapTarget.h"
#include "Game/Views/Scenes/WorldMap/MapTouchInput.h"
#include "Game/Views/Scenes/WorldMap/ZoneNode.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Coroutines/Coroutine.h"
#include "ScriptAPI/Math/AnimationCurve.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Time.h"

using KestrumEngine::Mathf;
using KestrumEngine::Vector3;

IdleMode* IdleMode::New()
{
    return static_cast<IdleMode*>(corvane::NewObject(corvane::ClassOf<IdleMode>()));
}

TweenMode* TweenMode::New(bool canInterrupt)
{
    auto* mode = static_cast<TweenMode*>(corvane::NewObject(corvane::ClassOf<TweenMode>()));
    mode->canInterrupt = canInterrupt;
    return mode;
}

FollowMode* FollowMode::New()
{
    return static_cast<FollowMode*>(corvane::NewObject(corvane::ClassOf<FollowMode>()));
}

void MapCamera::Awake()
{
    mode = IdleMode::New();
}

void MapCamera::OnEnable()
{
    userInterrupted = false;
    // The handlers are named by text together with their parameter counts, so renaming one of
    // these methods also means changing its text here.
    selectedHandler = EventSubscription::HandlerOf(corvane::ClassOf<MapTargetEvent>(), this, "OnTargetSelected", 1);
    EventSubscription::Connect(ZoneNode::Selected, selectedHandler);
    openedHandler = EventSubscription::HandlerOf(corvane::ClassOf<MapTargetOpenedEvent>(), this, "OnDetailsOpened", 2);
    EventSubscription::Connect(ZoneNode::DetailsOpened, openedHandler);
    interactionHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "OnUserInteraction", 0);
    EventSubscription::Connect(MapTouchInput::EmptyTapped, interactionHandler);
    // Takes over the root's present place, so the first move starts from there instead of from a
    // zero offset.
    if (KestrumEngine::Object::op_Implicit(root))
        offset = root->get_position() - basePosition;
}

void MapCamera::OnDisable()
{
    EventSubscription::Disconnect(ZoneNode::Selected, selectedHandler);
    EventSubscription::Disconnect(ZoneNode::DetailsOpened, openedHandler);
    EventSubscription::Disconnect(MapTouchInput::EmptyTapped, interactionHandler);
    // Forced, since the move started for opened details refuses to be interrupted and would
    // otherwise stay the current mode.
    Stop(true);
}

ICameraMode* MapCamera::Mode()
{
    if (mode == nullptr)
        mode = IdleMode::New();
    return mode;
}

float MapCamera::Eased(float t)
{
    // A curve without keys would hold every move at its start: it eases linearly instead.
    return ease != nullptr && ease->get_length() > 0 ? ease->Evaluate(t) : t;
}

Vector3 MapCamera::TargetFor(KestrumEngine::Transform* t)
{
    if (!KestrumEngine::Object::op_Implicit(t) || !KestrumEngine::Object::op_Implicit(root))
        return Vector3(0.0f, 0.0f, 0.0f);
    // Relative to the root, so the result stays valid while the map is being moved: a root at (-2,
    // 0, 0) and a transform at (3, 0, 1) give (5, 0, 1), which MoveTo turns into the offset (-5,
    // 0, -1).
    return t->get_position() - root->get_position();
}

void MapCamera::Apply()
{
    if (KestrumEngine::Object::op_Implicit(root))
        root->set_position(basePosition + offset);
}

// Leaves the mode alone, as do JumpToward and Move, so a tween that is running overwrites the
// value at its next step.
void MapCamera::SetOffset(float x, float z)
{
    offset = Vector3(x, 0.0f, z);
    Apply();
}

void MapCamera::JumpToward(Vector3 p)
{
    offset = Vector3(-p.x, 0.0f, -p.z);
    Apply();
}

void MapCamera::Move(float dx, float dz)
{
    offset = offset + Vector3(dx, 0.0f, dz);
    Apply();
}

bool MapCamera::IsBusy()
{
    return Mode()->IsBusy();
}

void MapCamera::Stop(bool force)
{
    if (!Mode()->CanInterrupt() && !force)
        return;
    // Ends waiting coroutines as well as the running one. None of them gets to reset the mode any
    // more, so it is done here.
    StopAllCoroutines();
    mode = IdleMode::New();
}

KestrumEngine::Coroutine* MapCamera::MoveTo(Vector3 target, float duration, float maxDurationOverride,
                                            bool interruptible, bool modeCanInterrupt, bool releaseLock)
{
    const Vector3 destination(-target.x, 0.0f, -target.z);
    const Vector3 start = offset;
    const float length = Vector3::Distance(start, destination);
    const float cap = maxDurationOverride >= 0.0f ? maxDurationOverride : maxDuration;
    // With speed 2 and a cap of 1.5, a length of 2 takes 1 second and a length of 10 takes 1.5
    // seconds instead of 5. A duration given by the caller is not capped, and a speed of zero or
    // less uses the cap.
    const float seconds = duration >= 0.0f ? duration : Mathf::Clamp(speed > 0.0f ? length / speed : cap, 0.0f, cap);
    return StartCoroutine(Tween(start, destination, seconds, interruptible, modeCanInterrupt, releaseLock));
}

void MapCamera::Focus(corvane::Object* target, float maxDurationOverride, bool interruptible, bool modeCanInterrupt)
{
    IMapTarget* mapTarget = AsMapTarget(target);
    // Returns before Stop, so an unsuitable target leaves a running move untouched.
    if (mapTarget == nullptr)
        return;
    // A move that may not be interrupted survives this, and the new one then waits for it in
    // Tween.
    Stop(false);
    MoveTo(TargetFor(mapTarget->get_Transform()), kNone, maxDurationOverride, interruptible, modeCanInterrupt, true);
}

void MapCamera::Follow(KestrumEngine::Transform* t)
{
    StartCoroutine(FollowRoutine(t));
}

void MapCamera::StopFollowing()
{
    mode = IdleMode::New();
    // The follow routine sees the flag after its next step and then starts the closing move.
    stopFollow = true;
}

corvane::Enumerator MapCamera::Tween(Vector3 from, Vector3 to, float duration, bool interruptible,
                                     bool modeCanInterrupt, bool releaseLock)
{
    while (Mode()->IsBusy())
        co_yield nullptr;
    // Cleared after the wait, so only taps made during this move can cut it short.
    userInterrupted = false;
    mode = TweenMode::New(modeCanInterrupt);
    float elapsed = 0.0f;
    while (elapsed < duration)
    {
        elapsed += KestrumEngine::Time::get_deltaTime();
        const float t = Mathf::Clamp01(Eased(elapsed / duration));
        const Vector3 p = Vector3::Lerp(from, to, t);
        offset = Vector3(p.x, 0.0f, p.z);
        Apply();
        co_yield nullptr;
        if (interruptible && userInterrupted)
        {
            mode = IdleMode::New();
            if (releaseLock)
                MapTouchInput::set_InputLocked(false);
            co_return;
        }
    }
    // The exact destination is written whatever the curve's last value was; with a duration of 0
    // this is the whole move.
    offset = Vector3(to.x, 0.0f, to.z);
    Apply();
    if (releaseLock)
        MapTouchInput::set_InputLocked(false);
    mode = IdleMode::New();
}

corvane::Enumerator MapCamera::FollowRoutine(KestrumEngine::Transform* t)
{
    while (Mode()->IsBusy())
        co_yield nullptr;
    stopFollow = false;
    mode = FollowMode::New();
    Vector3 goal(0.0f, 0.0f, 0.0f);
    for (;;)
    {
        // The local position does not change when the root moves, so the goal stays put under the
        // follow's own steps. If the transform goes away, the last goal remains.
        if (KestrumEngine::Object::op_Implicit(t))
            goal = -t->get_localPosition();
        const Vector3 delta = goal - offset;
        const float distance = delta.get_magnitude();
        const float step = speed * KestrumEngine::Time::get_deltaTime();
        if (step > distance)
            SetOffset(goal.x, goal.z);
        else
            Move(delta.x * step / distance, delta.z * step / distance);
        if (stopFollow)
            break;
        co_yield nullptr;
    }
    mode = IdleMode::New();
    // MoveTo negates its target, so passing the negated goal makes the goal itself the
    // destination.
    MoveTo(-goal, kNone, kNone, false, false, true);
}

CORVANE_DEFINE_CLASS(ICameraMode, GameAssembly, "", "ICameraMode", corvane::kClassPublic, CORVANE_METHOD(IsBusy),
                     CORVANE_METHOD(CanInterrupt))
CORVANE_DEFINE_CLASS(IdleMode, GameAssembly, "", "IdleMode", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(TweenMode, GameAssembly, "", "TweenMode", corvane::kClassPublic,
                     CORVANE_FIELD(canInterrupt, corvane::kFieldPrivate), CORVANE_METHOD(SetCanInterrupt))
CORVANE_DEFINE_CLASS(FollowMode, GameAssembly, "", "FollowMode", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(MapCamera, GameAssembly, "", "MapCamera", corvane::kClassPublic,
                     CORVANE_FIELD(root, corvane::kFieldPublic), CORVANE_FIELD(ease, corvane::kFieldPublic),
                     CORVANE_FIELD(speed, corvane::kFieldPublic), CORVANE_FIELD(maxDuration, corvane::kFieldPublic),
                     CORVANE_FIELD(basePosition, corvane::kFieldPublic), CORVANE_FIELD(offset, corvane::kFieldPrivate),
                     CORVANE_FIELD(mode, corvane::kFieldPrivate), CORVANE_FIELD(stopFollow, corvane::kFieldPrivate),
                     CORVANE_FIELD(userInterrupted, corvane::kFieldPrivate),
                     CORVANE_FIELD(selectedHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(openedHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(interactionHandler, corvane::kFieldPrivate), CORVANE_METHOD(Awake),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(Apply),
                     CORVANE_METHOD(SetOffset), CORVANE_METHOD(JumpToward), CORVANE_METHOD(Move),
                     CORVANE_METHOD(get_Offset), CORVANE_METHOD(IsBusy), CORVANE_METHOD(Stop),
                     CORVANE_METHOD(OnTargetSelected), CORVANE_METHOD(OnDetailsOpened),
                     CORVANE_METHOD(OnUserInteraction), CORVANE_METHOD(StopFollowing))
