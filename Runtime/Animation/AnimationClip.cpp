/*
 * Keeps a clip's derived state in step with its curves and events, and answers timing and motion
 * queries from them or from the compiled muscle clip. A load or an edit goes through
 * NotifyClipModified, which messages the users, forgets the cached time range and hands the state
 * list to a static hook; GetRange recomputes the range when next asked. The muscle clip lives in
 * the clip's own allocator, so pointer, size and bindings are dropped together. Rotation curves
 * can also be packed and rebuilt, matched by index.
 */
#include "Runtime/Animation/AnimationClip.h"

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/Core/MuscleClip.h"
#include "Runtime/Animation/HumanBindingNames.h"
#include "Runtime/CoreServices/Hashing/Crc32.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/Rendering/Mesh/CompressedAnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Key times this close below zero are rounding, not negative keys.
constexpr float kNegativeTimeTolerance = -0.00001f;

template<class Curves>
void WidenByCurves(const Curves& curves, std::pair<float, float>& range)
{
    for (const auto& record : curves)
    {
        const std::pair<float, float> curveRange = record.curve.GetRange();
        range.first = std::min(range.first, curveRange.first);
        range.second = std::max(range.second, curveRange.second);
    }
}
}

AnimationClip::DidModifyClipCallback AnimationClip::s_DidModifyClip = nullptr;

AnimationClip::AnimationClip(MemoryLabel label, ObjectCreationMode mode)
    : Motion(label, mode),
      m_SampleRate(60.0f),
      m_Compressed(false),
      m_UseHighQualityCurve(true),
      m_WrapMode(0),
      m_Legacy(false),
      m_CachedRange(0.0f, 0.0f),
      m_Bounds(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)),
      m_MuscleClipSize(0),
      m_MuscleClipAllocator(kMuscleClipBlockSize),
      m_MuscleClip(nullptr)
{
}

AnimationClip::~AnimationClip()
{
    ClearMuscleClip();
}

int32_t AnimationClip::GetDynamicClassID() const
{
    return kClassID;
}

void AnimationClip::SetDidModifyClipCallback(DidModifyClipCallback callback)
{
    s_DidModifyClip = callback;
}

void AnimationClip::AwakeFromLoad(int32_t mode)
{
    Super::AwakeFromLoad(mode);
    NotifyClipModified();
}

void AnimationClip::NotifyClipModified(bool clearMuscleClip)
{
    // Dropped before anyone is told, so a user that reacts to the message cannot pick up the form
    // compiled from the old curves.
    if (clearMuscleClip)
        ClearMuscleClip();
    SendToUsers(kOnDidModifyMotion);
    // Must come before the states are told: a state that asks for the range inside the hook then
    // gets one computed from the edited curves.
    InvalidateRange();
    TellStates(this);
}

void AnimationClip::CleanupBeforeDelete()
{
    // The hook needs the list still filled to reach the states, so clearing follows it. The base
    // cleanup comes last because it unlinks the users that the message is for.
    TellStates(nullptr);
    m_StateList.clear();
    SendToUsers(kOnDidDeleteMotion);
    Super::CleanupBeforeDelete();
}

void AnimationClip::SetName(const char* name)
{
    const bool changed = std::strcmp(name != nullptr ? name : "", GetName()) != 0;
    Super::SetName(name);
    if (changed)
        SendToUsers(kOnDidModifyMotion);
}

void AnimationClip::TellStates(AnimationClip* clip)
{
    if (s_DidModifyClip != nullptr)
        s_DidModifyClip(clip, m_StateList);
}

void AnimationClip::InvalidateRange()
{
    // The inverted pair serves both as the mark for no cached range and as the neutral start for
    // widening: any finite time is below the first bound and above the second.
    m_CachedRange = {kInfinity, -kInfinity};
}

std::pair<float, float> AnimationClip::GetRange()
{
    if (m_CachedRange.first != kInfinity || m_CachedRange.second != -kInfinity)
        return m_CachedRange;
    std::pair<float, float> range(kInfinity, -kInfinity);
    WidenByCurves(m_RotationCurves, range);
    WidenByCurves(m_EulerCurves, range);
    WidenByCurves(m_PositionCurves, range);
    WidenByCurves(m_ScaleCurves, range);
    WidenByCurves(m_FloatCurves, range);
    // An object reference holds until the next frame of the key grid.
    const float frame = 1.0f / m_SampleRate;
    for (const PPtrCurve& record : m_PPtrCurves)
    {
        if (record.curve.empty())
            continue;
        range.first = std::min(range.first, record.curve.front().time);
        // At 60 samples per second, a last key at 1.0 ends the range at about 1.0167.
        range.second = std::max(range.second, record.curve.back().time + frame);
    }
    if (!m_Events.empty())
    {
        range.first = std::min(range.first, m_Events.front().time);
        range.second = std::max(range.second, m_Events.back().time);
    }
    // Nothing widened the range. Storing (0, 1) also replaces the mark, so the empty clip is not
    // walked again on the next call.
    if (range.first == kInfinity && range.second == -kInfinity)
        range = {0.0f, 1.0f};
    m_CachedRange = range;
    return range;
}

void AnimationClip::SetSampleRate(float rate)
{
    // NaN fails the first test and positive infinity the second. The rate is a divisor wherever a
    // frame's length is needed, so zero must not get through.
    if (rate > 0.0f && std::isfinite(rate))
    {
        m_SampleRate = rate;
        return;
    }
    WarningStringF(GetInstanceID(), "Animation Clip %s has the sample rate %g; 60 is used instead", GetName(),
                   static_cast<double>(rate));
    m_SampleRate = 60.0f;
}

float AnimationClip::GetLength()
{
    // The two answers differ for a clip that starts late: from 0.5 to 2 the muscle clip gives 1.5,
    // while the range gives its end, 2.
    if (!m_Legacy && m_MuscleClip != nullptr)
        return m_MuscleClip->m_StopTime - m_MuscleClip->m_StartTime;
    return GetRange().second;
}

void AnimationClip::ClearMuscleClip()
{
    // The pointer refers to memory inside the allocator, so it is nulled before Reset releases the
    // blocks.
    m_MuscleClip = nullptr;
    m_MuscleClipSize = 0;
    m_MuscleClipAllocator.Reset();
    m_ClipBindingConstant.genericBindings.clear();
    m_ClipBindingConstant.genericBindings.shrink_to_fit();
    m_ClipBindingConstant.pptrCurveMapping.clear();
    m_ClipBindingConstant.pptrCurveMapping.shrink_to_fit();
}

// The motion queries below read the muscle clip and answer neutral values without one.
float AnimationClip::GetMuscleClipDuration() const
{
    return m_MuscleClip != nullptr ? m_MuscleClip->m_StopTime - m_MuscleClip->m_StartTime : 0.0f;
}

float AnimationClip::GetMeanAngularSpeed() const
{
    return m_MuscleClip != nullptr ? m_MuscleClip->m_AverageAngularSpeed : 0.0f;
}

Vector3f AnimationClip::GetMeanVelocity() const
{
    if (m_MuscleClip == nullptr)
        return Vector3f(0.0f, 0.0f, 0.0f);
    const halvorn::float4& speed = m_MuscleClip->m_AverageSpeed;
    return Vector3f(speed.x, speed.y, speed.z);
}

float AnimationClip::GetEffectiveSpeed() const
{
    const Vector3f velocity = GetMeanVelocity();
    const double angular = static_cast<double>(GetMeanAngularSpeed()) * 0.5;
    const double speed =
        std::sqrt(static_cast<double>(velocity.x) * velocity.x + static_cast<double>(velocity.y) * velocity.y +
                  static_cast<double>(velocity.z) * velocity.z);
    // Turning raises the result by the square of half the angular speed: velocity (3, 0, 4) has
    // length 5, and with an angular speed of 1 the result is 5 * 1.25 = 6.25.
    return static_cast<float>(speed * (1.0 + angular * angular));
}

// A float curve of the animator that drives a humanoid value (not root motion or the root), or a
// muscle clip with a binding of the animator.
bool AnimationClip::IsHumanoidMotion() const
{
    // The converting read asks this before it transfers the muscle clip, so for a newly created
    // clip the float curves alone decide there.
    for (const FloatCurve& record : m_FloatCurves)
    {
        if (record.classID != Animator::kClassID)
            continue;
        const char* attribute = record.attribute.GetText();
        if (attribute == nullptr)
            continue;
        const uint32_t hash = Crc32Finish(Crc32Update(Crc32Init(), attribute, std::strlen(attribute)));
        if (FindHumanBindingIndex(hash) > kLastRootBindingIndex)
            return true;
    }
    if (m_MuscleClip == nullptr)
        return false;
    return std::any_of(m_ClipBindingConstant.genericBindings.begin(), m_ClipBindingConstant.genericBindings.end(),
                       [](const GenericBinding& binding) { return binding.classID == Animator::kClassID; });
}

bool AnimationClip::IsLoopTime() const
{
    return m_MuscleClip != nullptr && m_MuscleClip->m_LoopTime;
}

dynamic_array<PPtr<AnimationClip>> AnimationClip::CollectAnimationClips() const
{
    dynamic_array<PPtr<AnimationClip>> clips(MemoryLabel::DynamicArray);
    clips.push_back(PPtr<AnimationClip>(GetInstanceID()));
    return clips;
}

void AnimationClip::CompressRotationCurves(std::vector<CompressedAnimationCurve>& compressed) const
{
    compressed.resize(m_RotationCurves.size());
    bool reported = false;
    for (size_t i = 0; i < m_RotationCurves.size(); ++i)
    {
        const QuaternionCurve& record = m_RotationCurves[i];
        compressed[i].CompressQuaternionCurve(record.path.GetText(), record.curve);
        const auto& keys = record.curve.GetKeys();
        // Looking at the first key is enough while keys are in time order. A key at -0.000005
        // passes as rounding; one at -0.001 is reported.
        if (!reported && !keys.empty() && keys[0].time < kNegativeTimeTolerance)
        {
            LogStringF(GetInstanceID(),
                       "Animation Clip %s contains negative time keys. This may cause your animation to look wrong, "
                       "as negative time keys are not supported in compressed animation clips!",
                       GetName());
            reported = true;
        }
    }
}

void AnimationClip::DecompressRotationCurves(const std::vector<CompressedAnimationCurve>& compressed)
{
    m_RotationCurves.clear();
    m_RotationCurves.resize(compressed.size());
    for (size_t i = 0; i < compressed.size(); ++i)
    {
        QuaternionCurve& record = m_RotationCurves[i];
        // A failed curve keeps its slot, so later ones stay at the index they were packed from.
        if (!compressed[i].DecompressQuaternionCurve(record.path, record.curve))
            ErrorStringF(GetInstanceID(), "Animation Clip %s: compressed rotation curve %zu is damaged and was dropped",
                         GetName(), i);
    }
}
