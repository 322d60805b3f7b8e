/*
 * Runs the playback of one clip: its clock, weight, fades, events and the curve table that
 * blending reads. UpdateTime advances m_Time, folds it into the clip range, fires the events
 * passed, then stores the wrapped time and steps the fades. m_Time is unwrapped and m_WrappedTime
 * is its place in the range, so a jump has to set both. Jumps and turns put the event cursor into
 * kCursorSearch, which also tells a running FireEvents that a handler interfered. Needs for
 * rebinding or sorting gather in m_ChangeFlags until TakeChangeFlags empties it.
 */
#include "Runtime/Animation/AnimationState.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEventDispatch.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Scripting/Bridge/TrackedReferenceWrapper.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
int SignOf(float value)
{
    return value > 0.0f ? 1 : (value < 0.0f ? -1 : 0);
}

// The wrap modes that stop at the end of the range (compared unsigned: negative modes do not).
bool StopsAtEnd(int32_t mode)
{
    return static_cast<uint32_t>(mode) <= AnimationState::kClamp;
}
}

AnimationState::AnimationState()
    : m_ScriptHandle(0),
      m_CurveTable(nullptr),
      m_Weight(0.0f),
      m_WrappedTime(0.0f),
      m_Time(0.0),
      m_LastGlobalTime(0.0),
      m_Layer(0),
      m_Speed(1.0f),
      m_PlaybackSpeed(1.0f),
      m_StopTime(std::numeric_limits<float>::infinity()),
      m_FadeOutLength(0.0f),
      m_TargetWeight(0.0f),
      m_StateFlags(0),
      m_EventIndex(-1),
      m_ChangeFlags(0),
      m_WrapMode(kDefault),
      m_BlendMode(0),
      m_FadeSpeed(0.0f),
      m_SavedWrappedTime(0.0f),
      m_SavedWeight(0.0f),
      m_ClipRangeStart(0.0f),
      m_ClipRangeStop(0.0f),
      m_Clip(nullptr),
      m_ClipNode(this)
{
}

AnimationState::~AnimationState()
{
    m_Clip = nullptr;
    ReleaseCurveTable();
    // Without this the clip's list would keep a node that lies inside a destroyed state.
    m_ClipNode.RemoveFromList();
    ReleaseScriptHandle();
}

void AnimationState::ReadClipRange()
{
    const std::pair<float, float> range = m_Clip->GetRange();
    m_ClipRangeStart = range.first;
    m_ClipRangeStop = range.second;
    SetFlag(kHasEvents, !m_Clip->GetEvents().empty());
}

void AnimationState::Init(const std::string& name, AnimationClip* clip, int32_t wrapMode, bool isClone,
                          double globalTime)
{
    m_Clip = clip;
    SetFlag(kIsClone, isClone);
    if (clip != nullptr)
    {
        ReadClipRange();
        clip->GetStateList().push_back(m_ClipNode);
        m_Name = name;
    }
    m_BlendMode = 0;
    m_Weight = 0.0f;
    m_FadeOutLength = 0.0f;
    m_WrappedTime = 0.0f;
    m_EventIndex = -1;
    m_Time = 0.0;
    m_LastGlobalTime = globalTime;
    m_Layer = 0;
    m_Speed = 1.0f;
    m_PlaybackSpeed = 1.0f;
    // Ownership of the curve table is not cleared, as ReleaseCurveTable still needs that flag to
    // free the table.
    m_StateFlags &= static_cast<uint16_t>(
        ~(kFading | kEnabled | kStopWhenFaded | kAutoCleanup | kAutoFadeOutStarted | kShouldCleanup | kCursorMask));
    SetCursorState(kCursorSearch);
    // Comes after the range and the speed are set, because the stop time is derived from both.
    SetWrapMode(wrapMode);
    m_Time = 0.0;
    m_WrappedTime = WrapTime(m_ClipRangeStart, m_ClipRangeStop, m_WrapMode, 0.0f);
    m_ChangeFlags = kRebindCurves | kResortStates;
}

// The range is half-open: with 1 to 3, looping 3 gives 1, and 6 gives 1 + (5 - 2 * 2) = 2. Modes
// not handled here, kDefault among them, return t unchanged even outside the range.
float AnimationState::WrapTime(float a, float b, int32_t mode, float t)
{
    if (a <= t && t < b)
        return t;
    if (mode == kClamp || mode == kClampForever)
        return t < a ? a : b;
    const float length = b - a;
    if (mode == kLoop || mode == kPingPong)
    {
        // A range of no length has nothing to wrap into, and dividing by it gives NaN for good.
        if (!(length > 0.0f))
            return a;
        const float d = t - a;
        if (mode == kLoop)
            return a + (d - length * std::floor(d / length));
        // r runs from -length to length over one pass up and one down. With range 1 to 3 and t =
        // 4, d is 3 and r is 3 - 0 - 2 = 1, which gives 1 + (2 - 1) = 2 on the way down.
        const float r = d - 2.0f * length * std::floor(d / (2.0f * length)) - length;
        return a + (length - std::fabs(r));
    }
    return t;
}

void AnimationState::SetFlag(uint16_t flag, bool on)
{
    m_StateFlags = static_cast<uint16_t>(on ? (m_StateFlags | flag) : (m_StateFlags & ~flag));
}

uint32_t AnimationState::TakeChangeFlags()
{
    const uint32_t flags = m_ChangeFlags;
    m_ChangeFlags = 0;
    return flags;
}

void AnimationState::SetEnabled(bool enabled)
{
    // The clock restarts only when the state goes from off to on; otherwise the time spent
    // disabled would arrive as one big step in the next UpdateTime.
    if (enabled && !GetEnabled())
        m_LastGlobalTime = GetAnimationTime();
    SetFlag(kEnabled, enabled);
}

void AnimationState::SetTime(float time)
{
    m_Time = time;
    m_WrappedTime = WrapTime(m_ClipRangeStart, m_ClipRangeStop, m_WrapMode, time);
    SetCursorState(kCursorSearch);
}

void AnimationState::RecomputeStopTime()
{
    const float infinity = std::numeric_limits<float>::infinity();
    if (StopsAtEnd(m_WrapMode))
        m_StopTime = m_Speed < 0.0f ? m_ClipRangeStart : m_ClipRangeStop;
    else
        m_StopTime = m_Speed < 0.0f ? -infinity : infinity;
}

void AnimationState::SetWrapMode(int32_t mode)
{
    m_WrapMode = mode;
    m_WrappedTime = WrapTime(m_ClipRangeStart, m_ClipRangeStop, mode, static_cast<float>(m_Time));
    RecomputeStopTime();
}

int32_t AnimationState::PingPongPass(double time) const
{
    const float length = m_ClipRangeStop - m_ClipRangeStart;
    if (!(length > 0.0f))
        return 0;
    // Passes count from 0, even ones running up and odd ones down: with range 0 to 2, time 3 gives
    // 1.5 and so pass 1.
    float quotient = static_cast<float>((time - m_ClipRangeStart) / length);
    // The cast below truncates towards zero, so negative quotients are shifted first: -0.5 becomes
    // about -1.5 and then pass -1.
    if (quotient < 0.0f)
        quotient -= 0.99999994f;
    // Saturating: a huge or NaN quotient has no defined integer conversion.
    if (std::isnan(quotient))
        return 0;
    if (quotient >= 2147483520.0f)
        return std::numeric_limits<int32_t>::max();
    if (quotient <= -2147483520.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(quotient);
}

void AnimationState::SetSpeed(float speed)
{
    // A frozen cursor sits on an event that has already fired, so resuming moves it on by one to
    // keep that event from firing twice. On an odd ping-pong pass forward play runs down the list,
    // so index 2 at speed 1 goes to 1 instead of 3.
    if (GetCursorState() == kCursorFrozen && speed != 0.0f)
    {
        int32_t direction = speed > 0.0f ? 1 : -1;
        if (m_WrapMode == kPingPong && (PingPongPass(m_Time) & 1) != 0)
            direction = -direction;
        m_EventIndex += direction;
        SetCursorState(kCursorValid);
    }
    else if (GetCursorState() != kCursorFrozen && SignOf(speed) != SignOf(m_Speed))
    {
        SetCursorState(kCursorSearch);
    }
    m_Speed = m_PlaybackSpeed = speed;
    RecomputeStopTime();
}

void AnimationState::SetWeightTarget(float weight)
{
    m_Weight = weight;
    SetFlag(kFading | kStopWhenFaded | kAutoFadeOutStarted, false);
}

void AnimationState::SetLayer(int32_t layer)
{
    m_Layer = layer;
    m_ChangeFlags |= kResortStates;
}

void AnimationState::SetupFade(bool stopWhenFaded, float targetWeight, float length)
{
    // Weight per second: from 0.2 to 1 in 0.4 seconds gives 2. Without a usable length the large
    // factor makes the change all but immediate.
    const float speed = length > kNoFade ? (targetWeight - m_Weight) / length : (targetWeight - m_Weight) * 100000.0f;
    // A repeated request for the same target does not slow down a fade that is already faster.
    const bool keepFaster = HasFlag(kFading) && std::fabs(m_TargetWeight - targetWeight) < kVisibleWeight &&
                            std::fabs(m_FadeSpeed) > std::fabs(speed);
    if (!keepFaster)
        m_FadeSpeed = speed;
    // A speed near zero might never reach the target. The large positive one ends the fade on the
    // next step with time in it, even for a target below the current weight, since StepFade then
    // finds the weight above it and sets it to the target.
    if (std::fabs(m_FadeSpeed) <= kVisibleWeight)
        m_FadeSpeed = 100000.0f;
    m_TargetWeight = targetWeight;
    SetFlag(kAutoFadeOutStarted, false);
    SetFlag(kStopWhenFaded, stopWhenFaded);
    SetFlag(kFading, true);
}

// Returns true only if the end of the fade stopped the state. The weight is set to the target
// exactly, so the last step leaves no overshoot.
bool AnimationState::StepFade(bool forced, float deltaTime)
{
    m_Weight += m_FadeSpeed * deltaTime;
    const bool ended = forced || (m_FadeSpeed > 0.0f && m_Weight >= m_TargetWeight) ||
                       (m_FadeSpeed <= 0.0f && m_Weight <= m_TargetWeight);
    if (!ended)
        return false;
    m_Weight = m_TargetWeight;
    SetFlag(kFading | kAutoFadeOutStarted, false);
    if (!HasFlag(kStopWhenFaded))
        return false;
    // Stop resets the time, so the last position is saved first for SetupUnstoppedState.
    m_SavedWrappedTime = m_WrappedTime;
    Stop();
    return true;
}

bool AnimationState::UpdateFading(float deltaTime)
{
    bool stopped = false;
    if (!HasFlag(kAutoFadeOutStarted) && StopsAtEnd(m_WrapMode))
    {
        // How far play has gone into the closing fade. With stop time 10, fade length 0.5 and time
        // 9.7 the fade was due at 9.5, so it starts with 0.2 already elapsed.
        const float overshoot = m_Speed >= 0.0f ? static_cast<float>(m_Time - (m_StopTime - m_FadeOutLength))
                                                : static_cast<float>((m_StopTime + m_FadeOutLength) - m_Time);
        if (overshoot > 0.0f)
        {
            SetupFade(true, 0.0f, m_FadeOutLength);
            // Has to follow SetupFade, which clears the flag; while set, it keeps this block from
            // starting the fade again at each update.
            SetFlag(kAutoFadeOutStarted, true);
            stopped = StepFade(m_FadeOutLength == 0.0f, overshoot);
        }
    }
    if (HasFlag(kFading))
        return StepFade(false, deltaTime);
    return stopped;
}

void AnimationState::Stop()
{
    // Only a state that is still enabled gets marked, so this test has to precede the clearing of
    // kEnabled.
    if (GetEnabled() && HasFlag(kAutoCleanup))
        SetFlag(kShouldCleanup, true);
    SetFlag(kEnabled | kFading | kStopWhenFaded, false);
    m_Time = 0.0;
    m_WrappedTime = WrapTime(m_ClipRangeStart, m_ClipRangeStop, m_WrapMode, 0.0f);
    SetCursorState(kCursorSearch);
}

bool AnimationState::UpdateTime(Animation& owner, double globalTime)
{
    const float deltaTime = static_cast<float>(globalTime - m_LastGlobalTime);
    m_LastGlobalTime = globalTime;
    const float step = m_PlaybackSpeed * deltaTime;
    if (step != 0.0f)
    {
        m_Time += step;
        const float oldWrapped = m_WrappedTime;
        const float stepped = oldWrapped + step;
        const double a = m_ClipRangeStart;
        const double b = m_ClipRangeStop;
        const double length = b - a;
        float wrapped = stepped;
        bool known = true;
        switch (m_WrapMode)
        {
        case kDefault: break;
        case kClamp:
        case kClampForever: wrapped = static_cast<float>(m_Time < a ? a : (m_Time > b ? b : m_Time)); break;
        case kLoop:
            if (!(a <= stepped && stepped < b))
            {
                wrapped = length > 0.0
                              ? static_cast<float>(a + ((m_Time - a) - length * std::floor((m_Time - a) / length)))
                              : static_cast<float>(a);
            }
            break;
        case kPingPong:
            wrapped = WrapTime(m_ClipRangeStart, m_ClipRangeStop, kPingPong, static_cast<float>(m_Time));
            break;
        default:
            ErrorString("Unknown wrapMode");
            known = false;
            break;
        }
        // Events fire while m_WrappedTime still holds the old position, because FireEvents
        // searches from there and the check below uses it to notice a handler's change.
        if (known && HasFlag(kHasEvents) && m_Clip != nullptr)
            FireStepEvents(owner, oldWrapped, step, wrapped);
        // A handler that set the time keeps its value.
        if (std::memcmp(&m_WrappedTime, &oldWrapped, sizeof(float)) == 0)
            m_WrappedTime = wrapped;
    }
    return UpdateFading(deltaTime);
}

// Splits a step that crosses an end of the range into two FireEvents calls. The offset turns an
// event's time back into unwrapped time: looping over 0 to 2 with m_Time 5 and wrapped time 1 it
// is 4, so an event at 0.5 lies at 4.5. A false result means that a handler took over, so the
// second call is left out.
void AnimationState::FireStepEvents(Animation& owner, float oldWrapped, float step, float wrapped)
{
    const bool forward = m_PlaybackSpeed >= 0.0f;
    const float a = m_ClipRangeStart;
    const float b = m_ClipRangeStop;
    const float length = b - a;
    const float stepped = oldWrapped + step;
    const float t = static_cast<float>(m_Time);
    const int32_t lastIndex = static_cast<int32_t>(m_Clip->GetEvents().size()) - 1;
    switch (m_WrapMode)
    {
    case kDefault: FireEvents(forward, owner, false, stepped, a, a); return;
    case kClamp:
    case kClampForever: FireEvents(forward, owner, false, t, a, a); return;
    case kLoop:
        if (a <= stepped && stepped < b)
        {
            FireEvents(forward, owner, false, wrapped, a, t - (wrapped - a));
        }
        else if (stepped >= b)
        {
            const float offset = t - (wrapped - a) - length;
            if (FireEvents(forward, owner, false, b, a, offset))
            {
                // The new pass begins at the first event, even if the last one ended in
                // kCursorNoEventAhead.
                m_EventIndex = 0;
                SetCursorState(kCursorValid);
                FireEvents(forward, owner, false, wrapped, a, offset + length);
            }
        }
        else
        {
            const float offset = t + (b - wrapped);
            if (FireEvents(forward, owner, false, a, a, offset))
            {
                m_EventIndex = lastIndex;
                SetCursorState(kCursorValid);
                FireEvents(forward, owner, false, wrapped, a, offset - length);
            }
        }
        return;
    case kPingPong:
    {
        const int32_t passBefore = PingPongPass(m_Time - step);
        const int32_t passAfter = PingPongPass(m_Time);
        // Forward play climbs on even passes, reverse play on odd ones.
        const bool movingUp = forward != ((passAfter & 1) != 0);
        const bool reverse = m_PlaybackSpeed < 0.0f;
        if (passBefore == passAfter)
        {
            FireEvents(movingUp, owner, false, wrapped, a, t - (wrapped - a));
            return;
        }
        const std::vector<AnimationEvent>& events = m_Clip->GetEvents();
        if (movingUp)
        {
            const float offset = reverse ? t + (wrapped - a) : t - (wrapped - a);
            if (FireEvents(false, owner, forward, a, a, offset))
            {
                // An event right on the turning point had its turn in the first call, so the
                // second starts with the one after it.
                m_EventIndex = !events.empty() && events.front().time == a ? 1 : 0;
                SetCursorState(kCursorValid);
                FireEvents(true, owner, reverse, wrapped, b, offset);
            }
        }
        else
        {
            const float offset = reverse ? t + (b - wrapped) : t - (b - wrapped);
            if (FireEvents(true, owner, reverse, b, b, offset))
            {
                m_EventIndex = !events.empty() && events.back().time == b ? lastIndex - 1 : lastIndex;
                SetCursorState(kCursorValid);
                FireEvents(false, owner, !reverse, wrapped, a, offset);
            }
        }
        return;
    }
    default: return;
    }
}

// Fires the events from the cursor up to and including targetTime. It returns false when a handler
// moved, turned or stopped the state, which tells the caller to drop the rest of the step.
bool AnimationState::FireEvents(bool forward, Animation& owner, bool mirrored, float targetTime, float origin,
                                float offset)
{
    if (m_Clip == nullptr)
        return true;
    // The search expects events in time order and counts one at the current time as ahead in both
    // directions: with events at 0.2, 0.5 and 0.9 and time 0.5, both loops find index 1.
    if (GetCursorState() == kCursorSearch)
    {
        const std::vector<AnimationEvent>& events = m_Clip->GetEvents();
        const int32_t count = static_cast<int32_t>(events.size());
        int32_t found = -1;
        if (forward)
        {
            for (int32_t i = 0; i < count && found < 0; ++i)
                found = events[i].time >= m_WrappedTime ? i : -1;
        }
        else
        {
            for (int32_t i = count - 1; i >= 0 && found < 0; --i)
                found = events[i].time <= m_WrappedTime ? i : -1;
        }
        if (found >= 0)
        {
            m_EventIndex = found;
            SetCursorState(kCursorValid);
        }
        else
        {
            SetCursorState(kCursorNoEventAhead);
        }
    }
    // Nothing ahead of the cursor until the time or the direction changes.
    if (m_EventIndex < 0 || GetCursorState() == kCursorNoEventAhead)
        return true;
    while (m_Clip != nullptr && m_EventIndex >= 0 && m_EventIndex < static_cast<int32_t>(m_Clip->GetEvents().size()))
    {
        // A copy: the handler may edit the clip's list.
        AnimationEvent event = m_Clip->GetEvents()[m_EventIndex];
        // An event not yet reached keeps the cursor, ready for the next step.
        if (forward ? event.time > targetTime : event.time < targetTime)
            return true;
        const int signBefore = SignOf(m_PlaybackSpeed);
        const float wrappedBefore = m_WrappedTime;
        DispatchAnimationEvent(event, owner, this, nullptr, nullptr);
        if (GetCursorState() == kCursorSearch)
        {
            // The search state shows that the handler changed the time or the direction. If it
            // moved the time, its values stand as they are.
            if (SignOf(m_PlaybackSpeed) == signBefore ||
                std::memcmp(&m_WrappedTime, &wrappedBefore, sizeof(float)) != 0)
                return false;
            // The handler turned or stopped the state without moving it: it stays on this event.
            const float sinceOrigin = mirrored ? origin - event.time : event.time - origin;
            m_Time = sinceOrigin + offset;
            m_WrappedTime = event.time;
            if (m_PlaybackSpeed == 0.0f)
            {
                SetCursorState(kCursorFrozen);
            }
            else
            {
                // This event has fired, so the cursor moves to its neighbour in the new direction.
                m_EventIndex += forward ? -1 : 1;
                SetCursorState(kCursorValid);
            }
            return false;
        }
        m_EventIndex += forward ? 1 : -1;
    }
    return true;
}

void AnimationState::AddMixingTransform(Transform& transform, bool recursive)
{
    // An ID is kept instead of a pointer, so a destroyed transform leaves nothing dangling. The
    // rebind is needed because ShouldMixTransform takes effect when the curve tables are filled.
    m_MixingTransforms.emplace(transform.GetInstanceID(), recursive);
    m_ChangeFlags |= kRebindCurves;
}

void AnimationState::RemoveMixingTransform(Transform& transform)
{
    if (m_MixingTransforms.erase(transform.GetInstanceID()) == 0)
    {
        ErrorStringF("RemoveMixingTransform couldn't find transform '%s' in a list of mixing transforms. You can only "
                     "remove transforms that have been added through AddMixingTransform",
                     transform.GetName());
    }
    m_ChangeFlags |= kRebindCurves;
}

// An empty list means no restriction. An entry whose object is gone matches nothing but still
// counts, so a list of only such entries mixes no transform.
bool AnimationState::ShouldMixTransform(Transform& transform) const
{
    if (m_MixingTransforms.empty())
        return true;
    for (const auto& [instanceID, recursive] : m_MixingTransforms)
    {
        if (!recursive)
        {
            if (instanceID == transform.GetInstanceID())
                return true;
            continue;
        }
        const auto* mixing = dynamic_cast<const Transform*>(InstanceIDToObject(instanceID));
        if (mixing != nullptr && transform.IsChildOf(mixing))
            return true;
    }
    return false;
}

// Revives a stopped state at its saved position for another sample. CleanupUnstoppedState has to
// follow before the next call, as a second one in a row would overwrite the saved weight.
void AnimationState::SetupUnstoppedState()
{
    std::swap(m_WrappedTime, m_SavedWrappedTime);
    m_SavedWeight = m_Weight;
    std::memcpy(&m_Weight, &kFinalSampleWeightBits, sizeof(float));
    SetFlag(kEnabled, true);
}

void AnimationState::CleanupUnstoppedState()
{
    std::swap(m_WrappedTime, m_SavedWrappedTime);
    m_Weight = m_SavedWeight;
    SetFlag(kEnabled, false);
}

// A shared table belongs to another state, so it is only let go here; the flag marks the state
// that deletes it.
void AnimationState::ReleaseCurveTable()
{
    if (HasFlag(kOwnsCurveTable))
        delete[] m_CurveTable;
    m_CurveTable = nullptr;
    SetFlag(kOwnsCurveTable, false);
}

void AnimationState::AllocateCurveTable(size_t count)
{
    ReleaseCurveTable();
    // There is at least one entry, and the empty parentheses set them all to null, which blending
    // reads as no curve.
    m_CurveTable = new CurvePointer[count > 0 ? count : 1]();
    SetFlag(kOwnsCurveTable, true);
}

// Borrows the table without owning it, so the pointer holds only as long as the source keeps its
// table.
void AnimationState::ShareCurveTable(const AnimationState& source)
{
    ReleaseCurveTable();
    m_CurveTable = source.m_CurveTable;
}

// The argument only tells whether a clip remains; the range is read from m_Clip. Rebinding is due
// because the curve table points into the clip.
void AnimationState::OnClipChanged(AnimationClip* clip)
{
    if (clip != nullptr)
    {
        ReadClipRange();
    }
    else
    {
        m_Clip = nullptr;
        SetFlag(kHasEvents, false);
    }
    m_ChangeFlags |= kRebindCurves;
}

void AnimationState::ReleaseScriptHandle()
{
    ReleaseTrackedReference(m_ScriptHandle);
}

// Divides by the end of the range, not its length, and uses the unwrapped time, so the result can
// pass 1: time 5 with end 2 gives 2.5.
float AnimationState::GetNormalizedTime() const
{
    if (m_ClipRangeStop == 0.0f)
        return 0.0f;
    return static_cast<float>(m_Time / static_cast<double>(m_ClipRangeStop));
}
