/*
 * Moves its transform along timed keys, optionally with rotation and scale. Keys and mode are set
 * while the player is idle; StartPlayback then readies the list so that every played segment has a
 * key on either side, and Update advances the clock and places the transform between two keys. The
 * state text governs all this: empty means idle, otherwise it is playing once, looping or stopped.
 * Stopped is not idle, so Reset must come before new keys or another start.
 */
#include "Game/Views/PlatformServices/Components/PathPlayer.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Time.h"

#include <cmath>
#include <numbers>

using KestrumEngine::Quaternion;
using KestrumEngine::Vector3;

namespace
{
constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;

[[noreturn]] void RaisePathError(const char* message)
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException", message);
}

bool TextEquals(corvane::String* text, const char* expected)
{
    return text != nullptr && text->ToUtf8() == expected;
}

// Works on the bare components, so the result is in general not a unit quaternion. A factor of -1
// gives the same rotation with the opposite sign.
Quaternion Scaled(Quaternion q, float s)
{
    return Quaternion(q.x * s, q.y * s, q.z * s, q.w * s);
}

Quaternion Sum(Quaternion a, Quaternion b)
{
    return Quaternion(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}
}

PathKey* PathKey::New(Vector3 position, Quaternion rotation, Vector3 scale, float time, float k1, float k2)
{
    auto* key = static_cast<PathKey*>(corvane::NewObject(corvane::ClassOf<PathKey>()));
    key->position = position;
    key->rotation = rotation;
    key->scale = scale;
    key->time = time;
    key->k1 = k1;
    key->k2 = k2;
    return key;
}

// Padding keys are made this way because they need to differ from their source, in position for
// example, without changing it.
PathKey* PathKey::Copy(PathKey* other)
{
    PathKey& from = corvane::Required(other);
    return New(from.position, from.rotation, from.scale, from.time, from.k1, from.k2);
}

void PathPlayer::Reset()
{
    if (keys == nullptr)
        keys = KeyList::New();
    keys->Clear();
    state = corvane::String::New("");
    elapsed = 0.0f;
    // Segment 1 is the first one played, since key 0 only shapes the curve.
    segment = 1;
    useRotations = false;
    useScale = false;
    mode = kModeAutomatic;
}

bool PathPlayer::IsIdle()
{
    return state == nullptr || state->get_Length() == 0;
}

bool PathPlayer::IsStopped()
{
    return TextEquals(state, kStateStopped);
}

// Also creates the key list when there is none, so callers can use it right after this call.
void PathPlayer::RequireIdle(const char* message)
{
    if (!IsIdle())
        RaisePathError(message);
    if (keys == nullptr)
        keys = KeyList::New();
}

void PathPlayer::AddKey(Vector3 position, Quaternion rotation, Vector3 scale, float time, float k1, float k2)
{
    RequireIdle(kNotIdleMessage);
    keys->Add(PathKey::New(position, rotation, scale, time, k1, k2));
}

// Closes the path with a copy of the first key, then adds an outer control key at each end: A, B,
// C becomes front, A, B, C, A, back. joinTime is the moment of arrival on the path's clock, not a
// duration.
void PathPlayer::SetAutoClose(float joinTime)
{
    RequireIdle(kNotIdleMessage);
    if (keys->get_Count() < 2)
        RaisePathError(kTooFewKeysToCloseMessage);
    mode = kModeClosed;
    PathKey* first = keys->get_Item(0);
    PathKey* closing = PathKey::Copy(first);
    closing->time = joinTime;
    keys->Add(closing);
    // The neighbours are fetched before the insertion at index 0, which shifts every index by one.
    PathKey* second = keys->get_Item(1);
    const int32_t count = keys->get_Count();
    PathKey* last = keys->get_Item(count - 1);
    PathKey* beforeLast = keys->get_Item(count - 2);
    const Vector3 d1 = Vector3::Normalize(second->position - first->position);
    const Vector3 d2 = Vector3::Normalize(beforeLast->position - last->position);
    const float l1 = Vector3::Distance(first->position, second->position);
    const float l2 = Vector3::Distance(last->position, beforeLast->position);
    PathKey* front = PathKey::Copy(first);
    // The outer keys make the tangents at both ends of the loop point the same way, so the join
    // has no corner. With A (0,0), B (2,0) and C (0,3), front is (0,2) and back is (3,0). The
    // tangent is then (1,-1) on leaving A and (1.5,-1.5) on returning to it.
    front->position = first->position + d2 * l1;
    PathKey* back = PathKey::Copy(last);
    back->position = first->position + d1 * l2;
    keys->Insert(0, front);
    keys->Add(back);
}

// In this mode Prepare adds no padding: the caller's own first and last keys act as control points
// and the path does not play through to them.
void PathPlayer::SetExplicitControlPoints()
{
    RequireIdle(kNotIdleMessage);
    mode = kModeExplicit;
}

void PathPlayer::StartPlayback(System::Action* onEnd, bool rotations, bool scale, bool loop)
{
    RequireIdle(kAlreadyPlayingMessage);
    // Checked before anything changes, so a refused start leaves the player idle.
    if (keys->get_Count() < 2)
        RaisePathError(kTooFewKeysMessage);
    // Four keys are the least that hold one segment and its two outer keys. In automatic mode two
    // are enough, because padding makes them four.
    if (mode == kModeExplicit && keys->get_Count() <= 3)
        RaisePathError(kTooFewControlKeysMessage);
    state = corvane::String::New(loop ? kStateLoop : kStateOnce);
    useRotations = rotations;
    useScale = scale;
    // Key scales are multiplied by the scale the object has at this moment, so a key scale of 1
    // keeps its size.
    baseScale = get_transform()->get_localScale();
    endCallback = onEnd;
    Prepare();
}

void PathPlayer::Prepare()
{
    // A quaternion and its negative are the same rotation, but blending across a negative dot
    // product would take the long way round. Going forward compares each key with one already
    // corrected. This comes before the padding, so that the copied end keys carry the corrected
    // signs.
    if (useRotations)
    {
        for (int32_t i = 1; i < keys->get_Count(); ++i)
        {
            PathKey* key = keys->get_Item(i);
            if (Quaternion::Dot(keys->get_Item(i - 1)->rotation, key->rotation) < 0.0f)
                key->rotation = Scaled(key->rotation, -1.0f);
        }
    }
    // Doubles both end keys: A, B becomes A, A, B, B, and only the segment from the inner A to the
    // inner B is played.
    if (mode == kModeAutomatic)
    {
        keys->Insert(0, PathKey::Copy(keys->get_Item(0)));
        keys->Add(PathKey::Copy(keys->get_Item(keys->get_Count() - 1)));
    }
}

float PathPlayer::SegmentFactor(int32_t s, float time)
{
    PathKey* from = keys->get_Item(s);
    PathKey* to = keys->get_Item(s + 1);
    const float length = to->time - from->time;
    // A segment without length counts as finished, which avoids a division by zero.
    const float raw = length > 0.0f ? (time - from->time) / length : 1.0f;
    return Ease(raw, from->k1, from->k2);
}

void PathPlayer::Update()
{
    if (IsIdle() || IsStopped() || keys == nullptr || keys->get_Count() < 4)
        return;
    const int32_t count = keys->get_Count();
    elapsed += KestrumEngine::Time::get_deltaTime();
    if (elapsed >= keys->get_Item(segment + 1)->time)
    {
        // The last played segment is count - 3, as it ends on key count - 2 and still needs one
        // key beyond. With six keys, segments 1 to 3 are played.
        if (segment < count - 3)
        {
            ++segment;
        }
        else if (TextEquals(state, kStateOnce))
        {
            // The state is changed and the transform put exactly on the final key before the
            // callback runs, so the callback finds the movement complete.
            state = corvane::String::New(kStateStopped);
            PlaceOnKey(keys->get_Item(count - 2));
            if (endCallback != nullptr)
                endCallback->Invoke();
        }
        else
        {
            elapsed = 0.0f;
            segment = 1;
        }
        // A long frame moves on by one segment at most. With segments ending at 1 and 2, a clock
        // that jumps to 2.5 during the first enters the second and is pulled back to 1.9999, so
        // that no segment is skipped.
        const float nextTime = keys->get_Item(segment + 1)->time;
        if (elapsed > nextTime)
            elapsed = nextTime - 0.0001f;
    }
    // The transform already stands on the final key, and placing it by interpolation would move it
    // off again.
    if (IsStopped())
        return;
    PlaceAt(segment, SegmentFactor(segment, elapsed));
}

void PathPlayer::PlaceOnKey(PathKey* key)
{
    KestrumEngine::Transform* transform = get_transform();
    transform->set_position(key->position);
    if (useRotations)
        transform->set_rotation(key->rotation);
    if (useScale)
        transform->set_localScale(Vector3::Scale(key->scale, baseScale));
}

// Reads the keys from s - 1 to s + 2, so s must lie between 1 and count - 3.
void PathPlayer::PlaceAt(int32_t s, float t)
{
    PathKey* k0 = keys->get_Item(s - 1);
    PathKey* k1 = keys->get_Item(s);
    PathKey* k2 = keys->get_Item(s + 1);
    PathKey* k3 = keys->get_Item(s + 2);
    KestrumEngine::Transform* transform = get_transform();
    transform->set_position(Hermite(k0->position, k1->position, k2->position, k3->position, t));
    if (useRotations)
        transform->set_rotation(Squad(k0->rotation, k1->rotation, k2->rotation, k3->rotation, t));
    if (useScale)
        transform->set_localScale(Vector3::Scale(Hermite(k0->scale, k1->scale, k2->scale, k3->scale, t), baseScale));
}

// Computes a position without touching the clock or the transform. The second-last key counts as
// the end of the path, as in playback, and later times stay there. With fewer than four keys there
// is nothing to interpolate, and a single key's position is returned as it is.
Vector3 PathPlayer::PositionAt(float time)
{
    const int32_t count = keys != nullptr ? keys->get_Count() : 0;
    if (count < 4)
        return count > 0 ? keys->get_Item(count > 1 ? count - 2 : 0)->position : Vector3();
    if (time >= keys->get_Item(count - 2)->time)
        return keys->get_Item(count - 2)->position;
    // Finds the last segment that has begun. With key times 0, 0, 1, 2, 2, a time of 0.5 gives
    // segment 1 and 1.5 gives segment 2.
    int32_t s = 0;
    while (s + 1 < count - 2 && keys->get_Item(s + 1)->time <= time)
        ++s;
    // The first segment has no key before it: its outer control point is its own start.
    PathKey* k0 = keys->get_Item(s > 0 ? s - 1 : 0);
    return Hermite(k0->position, keys->get_Item(s)->position, keys->get_Item(s + 1)->position,
                   keys->get_Item(s + 2)->position, SegmentFactor(s, time));
}

// The tangent at each inner point is half the line between its two neighbours, so adjoining
// segments agree where they meet. The result is p1 at t = 0 and p2 at t = 1. For the padded pair
// 0, 0, 1, 1 it is about 0.2 at t = 0.25 and 0.5 at t = 0.5.
Vector3 PathPlayer::Hermite(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t)
{
    const Vector3 t1 = 0.5f * (p2 - p0);
    const Vector3 t2 = 0.5f * (p3 - p1);
    const float t2s = t * t;
    const float t3 = t2s * t;
    return (2.0f * t3 - 3.0f * t2s + 1.0f) * p1 + (3.0f * t2s - 2.0f * t3) * p2 + (t3 - 2.0f * t2s + t) * t1 +
           (t3 - t2s) * t2;
}

// Speeds up along a sine until k1, runs evenly until k2 and slows down along a sine after it; this
// expects 0 <= k1 <= k2 <= 1. Dividing by f, the distance covered at t = 1, makes the curve end at
// 1. The pair 0 and 1 returns t unchanged, while 0.5 and 0.5 turn 0.25 into about 0.146.
float PathPlayer::Ease(float t, float k1, float k2)
{
    const float twoOverPi = 2.0f / std::numbers::pi_v<float>;
    const float f = k1 * twoOverPi + k2 - k1 + (1.0f - k2) * twoOverPi;
    float s;
    if (t < k1)
        s = k1 * twoOverPi * (std::sin((t / k1) * kHalfPi - kHalfPi) + 1.0f);
    else if (t < k2)
        s = 2.0f * k1 / std::numbers::pi_v<float> + t - k1;
    else
    {
        // Without an ease-out part (k2 = 1, the usual pair) the part adds nothing: not 0 x sin(0/0).
        const float tail = 1.0f - k2;
        s = 2.0f * k1 / std::numbers::pi_v<float> + k2 - k1 +
            (tail > 0.0f ? tail * twoOverPi * std::sin(((t - k2) / tail) * kHalfPi) : 0.0f);
    }
    return f != 0.0f ? s / f : t;
}

// Blends along the arc between the quaternions as given, without negating one to shorten it. It
// therefore relies on the signs Prepare has aligned.
Quaternion PathPlayer::SlerpNoFlip(Quaternion p, Quaternion q, float t)
{
    const float d = Quaternion::Dot(p, q);
    if (1.0f + d > 0.00001f)
    {
        float w1;
        float w2;
        // For nearly equal inputs the sine of the angle approaches zero, so plain linear weights
        // replace the division by it.
        if (1.0f - d > 0.00001f)
        {
            const float a = std::acos(d);
            const float s = std::sin(a);
            w1 = std::sin((1.0f - t) * a) / s;
            w2 = std::sin(t * a) / s;
        }
        else
        {
            w1 = 1.0f - t;
            w2 = t;
        }
        return Sum(Scaled(p, w1), Scaled(q, w2));
    }
    const float u = std::sin((1.0f - t) * kHalfPi);
    const float v = std::sin(t * kHalfPi);
    return Quaternion(p.x * u - p.y * v, p.y * u + p.x * v, p.z * u - p.w * v, p.z);
}

// Turns a unit quaternion into its axis times half its angle, with w at 0. A quarter turn about x,
// (0.707, 0, 0, 0.707), becomes (0.785, 0, 0, 0). For very small angles the factor is close to 1,
// so the vector part is kept as it is.
Quaternion PathPlayer::Log(Quaternion q)
{
    Quaternion result(q.x, q.y, q.z, 0.0f);
    if (std::fabs(q.w) < 1.0f)
    {
        const float a = std::acos(q.w);
        const float s = std::sin(a);
        if (std::fabs(s) > 0.0001f)
        {
            const float k = a / s;
            result = Quaternion(q.x * k, q.y * k, q.z * k, 0.0f);
        }
    }
    return result;
}

// The reverse of Log: (0.785, 0, 0, 0) becomes (0.707, 0, 0, 0.707) again. A zero vector skips the
// division and gives the identity.
Quaternion PathPlayer::Exp(Quaternion q)
{
    const float a = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    const float s = std::sin(a);
    Quaternion result(q.x, q.y, q.z, std::cos(a));
    if (std::fabs(s) > 0.0001f)
    {
        const float k = s / a;
        result.x = q.x * k;
        result.y = q.y * k;
        result.z = q.z * k;
    }
    return result;
}

// Bends the curve at q according to the turns towards both neighbours, measured relative to q.
// When these are equal and opposite their logarithms cancel, and the control is q itself.
Quaternion PathPlayer::Control(Quaternion previous, Quaternion q, Quaternion next)
{
    const Quaternion inverse = Quaternion::Inverse(q);
    const Quaternion sum = Sum(Log(inverse * previous), Log(inverse * next));
    return q * Exp(Scaled(sum, -0.25f));
}

// The outer weight is 0 at t = 0 and t = 1, so the curve passes through q1 and q2, and it peaks at
// 0.5 halfway. The second control here is built from the same three keys as the first control of
// the next segment, which keeps the turn smooth across the key.
Quaternion PathPlayer::Squad(Quaternion q0, Quaternion q1, Quaternion q2, Quaternion q3, float t)
{
    const Quaternion a1 = Control(q0, q1, q2);
    const Quaternion a2 = Control(q1, q2, q3);
    return SlerpNoFlip(SlerpNoFlip(q1, q2, t), SlerpNoFlip(a1, a2, t), 2.0f * t * (1.0f - t));
}

CORVANE_DEFINE_CLASS(PathKey, GameAssembly, "", "PathKey", corvane::kClassPublic,
                     CORVANE_FIELD(position, corvane::kFieldPublic), CORVANE_FIELD(rotation, corvane::kFieldPublic),
                     CORVANE_FIELD(scale, corvane::kFieldPublic), CORVANE_FIELD(time, corvane::kFieldPublic),
                     CORVANE_FIELD(k1, corvane::kFieldPublic), CORVANE_FIELD(k2, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(PathPlayer, GameAssembly, "", "PathPlayer", corvane::kClassPublic,
                     CORVANE_FIELD(mode, corvane::kFieldPrivate), CORVANE_FIELD(keys, corvane::kFieldPrivate),
                     CORVANE_FIELD(state, corvane::kFieldPrivate), CORVANE_FIELD(useRotations, corvane::kFieldPrivate),
                     CORVANE_FIELD(useScale, corvane::kFieldPrivate), CORVANE_FIELD(baseScale, corvane::kFieldPrivate),
                     CORVANE_FIELD(endCallback, corvane::kFieldPrivate), CORVANE_FIELD(elapsed, corvane::kFieldPrivate),
                     CORVANE_FIELD(segment, corvane::kFieldPrivate), CORVANE_METHOD(Awake), CORVANE_METHOD(Reset),
                     CORVANE_METHOD(AddKey), CORVANE_METHOD(SetAutoClose), CORVANE_METHOD(SetExplicitControlPoints),
                     CORVANE_METHOD(StartPlayback), CORVANE_METHOD(Update), CORVANE_METHOD(PositionAt))
