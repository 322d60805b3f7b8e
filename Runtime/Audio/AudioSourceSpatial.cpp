// An audio source's place in space: the rolloff of its distance to the listener and the per-frame
// 3D values of its channels.

#include "Platform/FMOD/AudioKit.h"
#include "Runtime/Audio/AudioEffectDefinitions.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/Physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace
{
// Millibels of the reverb send for a mix level of 0..1.1.
int RoomLevel(float mix)
{
    // Above 1 the level climbs linearly: a mix of 1.1 gives 1000 millibels.
    if (mix > 1.0f)
        return int((mix - 1.0f) * 10000.0f);
    // Up to 1 the mix is taken as an amplitude: 0.1 gives -2000 millibels and 1 gives 0.
    if (mix > 0.0f)
        return int(std::log10(mix) * 2000.0f);
    // Zero has no logarithm, so it gets a fixed floor of -100 dB.
    return -10000;
}
}

float AudioSource::CalculateRolloff(float distance) const
{
    const float minDistance = m_Layout.m_MinDistance;
    const float maxDistance = m_Layout.m_MaxDistance;
    // Full gain is the starting value and remains the answer for a rolloff mode without a case
    // below.
    float gain = 1.0f;
    switch (m_Layout.m_RolloffMode)
    {
    case 0:
    {
        AudioManager* manager = GetAudioManagerIfExists();
        const float scale = manager != nullptr ? manager->GetRolloffScale() : 1.0f;
        // The global scale stretches only the part beyond the minimum distance: with minimum 1,
        // distance 5 and scale 2 the distance becomes 9, giving a gain of 1/9.
        if (scale != 1.0f && distance > minDistance)
            distance = minDistance + scale * (distance - minDistance);
        // Inside the minimum distance the quotient exceeds 1 and the final clamp brings it back to
        // 1. The small floor prevents division by zero when source and listener coincide.
        gain = minDistance / std::max(distance, 0.000001f);
        break;
    }
    case 1:
        // With limits 1 and 11, distance 6 gives 5/10 = 0.5. Limits that are equal or reversed
        // leave no span to fade over and give full gain.
        gain = maxDistance - minDistance <= 0.0f ? 1.0f : (maxDistance - distance) / (maxDistance - minDistance);
        break;
    case AudioSourceLayout::kRolloffCustom:
        // The curve's time axis is the fraction of the maximum distance, so without a positive
        // maximum it can't be read.
        gain = maxDistance > 0.0f ? m_Layout.m_RolloffCustomCurve.Evaluate(distance / maxDistance) : 1.0f;
        break;
    default: break;
    }
    return std::clamp(gain, 0.0f, 1.0f);
}

float AudioSource::GetDistanceAttenuation() const
{
    AudioManager* manager = GetAudioManagerIfExists();
    AudioListener* listener = manager != nullptr ? manager->GetAudioListener() : nullptr;
    // Without a listener the distance counts as 0.
    const float distance = listener != nullptr ? Magnitude(GetWorldPosition() - listener->GetPosition()) : 0.0f;
    const float gain = CalculateRolloff(distance);
    // A spatializer may answer with its own attenuation; a failing one leaves the engine's.
    if (m_SpatializerDSP == nullptr || m_SpatializerData == nullptr ||
        m_SpatializerData->distanceAttenuation == nullptr)
        return gain;
    void* state = nullptr;
    if (m_SpatializerDSP->getUserData(&state) != akit::kOk || state == nullptr)
        return gain;
    // Starts out as the engine's gain, so a callback that reports success without writing a value
    // still leaves a usable one.
    float attenuation = gain;
    const int result =
        m_SpatializerData->distanceAttenuation(static_cast<AudioEffectState*>(state), &attenuation, distance, gain);
    return result == 0 ? attenuation : gain;
}

void AudioSource::SetDopplerLevel(float level)
{
    m_Layout.m_DopplerLevel = std::clamp(level, 0.0f, 5.0f);
    ForEachChannel([&](SoundChannelInstance& channel, bool) { channel.set3DDopplerLevel(m_Layout.m_DopplerLevel); });
}

void AudioSource::SetMinDistance(float distance)
{
    m_Layout.m_MinDistance = std::max(distance, 0.0f);
    ForEachChannel([&](SoundChannelInstance& channel, bool) {
        channel.set3DMinMaxDistance(m_Layout.m_MinDistance, m_Layout.m_MaxDistance);
    });
}

void AudioSource::SetMaxDistance(float distance)
{
    // Never falls below the current minimum, so a caller lowering both distances sets the minimum
    // first.
    m_Layout.m_MaxDistance = std::max(distance, m_Layout.m_MinDistance);
    ForEachChannel([&](SoundChannelInstance& channel, bool) {
        channel.set3DMinMaxDistance(m_Layout.m_MinDistance, m_Layout.m_MaxDistance);
    });
}

Vector3f AudioSource::GetWorldPosition() const
{
    const Kestrum::GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f AudioSource::CurrentVelocity(const Vector3f& position) const
{
    const Kestrum::GameObject* gameObject = GetGameObjectPtr();
    auto* body = gameObject != nullptr
                     ? static_cast<Rigidbody*>(gameObject->QueryComponentExactClass(Rigidbody::kClassID))
                     : nullptr;
    // An attached body decides the velocity by itself: without a physics module the result is
    // zero, not the position difference used below.
    if (body != nullptr)
    {
        IPhysics* physics = GetPhysicsModule();
        return physics != nullptr ? physics->GetRigidbodyVelocity(*body) : Vector3f(0.0f, 0.0f, 0.0f);
    }
    TimeManager* time = GetTimeManagerIfAny();
    // Measured from the position stored by the last UpdateAllChannels3D: 0.5 units in a step of
    // 0.02 seconds is 25 units per second. A second update at the same position therefore yields
    // zero.
    return (position - m_LastPosition) * (time != nullptr ? time->GetInvDeltaTime() : 0.0f);
}

float AudioSource::EvaluateDistanceCurve(const AnimationCurve& curve, float distance) const
{
    if (curve.GetKeyCount() == 0)
        return 0.0f;
    const float maxDistance = m_Layout.m_MaxDistance;
    // With a maximum distance of 50, distance 10 reads the curve at 0.2. A single key, or a
    // maximum that isn't positive, makes the curve a constant: the value of its first key.
    if (maxDistance > 0.0f && curve.GetKeyCount() > 1)
        return curve.Evaluate(distance / maxDistance);
    return curve.GetKeys()[0].value;
}

void AudioSource::Update()
{
    // The mode is settled before the other checks, so this happens for an inactive or disabled
    // source too. Update and FixedUpdate test for different modes, which keeps one source from
    // being moved by both in turn.
    if (SettleVelocityUpdateMode() == AudioListener::kVelocityDynamic && IsActive() && GetEnabled())
        UpdateAllChannels3D();
}

void AudioSource::FixedUpdate()
{
    if (SettleVelocityUpdateMode() == AudioListener::kVelocityFixed && IsActive() && GetEnabled())
        UpdateAllChannels3D();
}

int32_t AudioSource::SettleVelocityUpdateMode()
{
    // Decided once and then kept; until there is a game object to judge by, it stays undecided.
    if (m_VelocityUpdateMode == AudioListener::kVelocityUndecided && GetGameObjectPtr() != nullptr)
        m_VelocityUpdateMode = AudioListener::GetVelocityUpdateMode(*GetGameObjectPtr());
    return m_VelocityUpdateMode;
}

void AudioSource::UpdateAllChannels3D()
{
    // One velocity for every channel of this update.
    const Vector3f position = GetWorldPosition();
    const Vector3f velocity = CurrentVelocity(position);
    // Iterates over a copy, so the loop stays valid if the list of one-shots changes while
    // channels are being updated.
    for (const SoundChannel& channel : std::vector<SoundChannel>(m_OneShots))
        if (channel)
            UpdateChannel3D(*channel.operator->(), position, velocity);
    if (m_Channel)
        UpdateChannel3D(*m_Channel.operator->(), position, velocity);
    // Stored last, because CurrentVelocity above still needs the previous position.
    m_LastPosition = position;
}

void AudioSource::UpdateChannel3D(SoundChannelInstance& channel, const Vector3f& position, const Vector3f& velocity)
{
    bool playing = false;
    // Only a lost handle ends the update; whether the channel is playing is not looked at.
    if (channel.isPlaying(&playing) == akit::kErrInvalidHandle)
        return; // the kit lost it; its end callback removes it
    const akit::Vector at{position.x, position.y, position.z};
    const akit::Vector moving{velocity.x, velocity.y, velocity.z};
    channel.set3DAttributes(&at, &moving);

    AudioManager* manager = GetAudioManagerIfExists();
    AudioListener* listener = manager != nullptr ? manager->GetAudioListener() : nullptr;
    const float distance = listener != nullptr ? Magnitude(position - listener->GetPosition()) : 0.0f;
    const float blend = std::clamp(EvaluateDistanceCurve(m_Layout.m_PanLevelCustomCurve, distance), 0.0f, 1.0f);
    const float spreadLevel = EvaluateDistanceCurve(m_Layout.m_SpreadCustomCurve, distance);
    // The curve's 0..1 becomes degrees: 0.25 gives 90, and values outside the range are held at 0
    // or 360.
    const float spread = spreadLevel < 0.0f ? 0.0f : spreadLevel > 1.0f ? 360.0f : spreadLevel * 360.0f;
    const float stereoPan = std::clamp(m_Layout.m_Pan2D, -1.0f, 1.0f);
    if (m_SpatializerDSP != nullptr)
    {
        // The plug-in places the sound: the channel plays it fully 3D, centred, unpanned.
        channel.set3DPanLevel(1.0f);
        channel.set3DSpread(180.0f);
        channel.setPan(0.0f);
    }
    else
    {
        channel.set3DPanLevel(blend);
        channel.set3DSpread(spread);
        channel.setPan(stereoPan);
    }
    // The plug-in is handed the source's real blend, spread and pan, which the fixed channel
    // values above don't carry.
    if (m_SpatializerData != nullptr)
    {
        m_SpatializerData->spatialBlend = blend;
        m_SpatializerData->spread = spread;
        m_SpatializerData->stereoPan = stereoPan;
    }

    const float mix =
        m_Layout.m_BypassReverbZones
            ? 0.0f
            : std::clamp(EvaluateDistanceCurve(m_Layout.m_ReverbZoneMixCustomCurve, distance), 0.0f, 1.1f);
    akit::ReverbChannelProperties props{};
    // Read first so that writing the structure back changes the room level and keeps the channel's
    // other reverb settings.
    channel.getReverbProperties(&props);
    props.room = RoomLevel(mix);
    channel.setReverbProperties(&props);
    if (m_SpatializerData != nullptr)
    {
        m_SpatializerData->reverbZoneMix = mix;
        const Kestrum::GameObject* gameObject = GetGameObjectPtr();
        Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
        if (transform != nullptr)
        {
            const Matrix4x4f sourceMatrix = transform->GetLocalToWorldMatrix();
            std::copy(sourceMatrix.m_Data, sourceMatrix.m_Data + 16, m_SpatializerData->sourceMatrix);
            const Matrix4x4f listenerMatrix = listener != nullptr ? listener->GetWorldToLocalMatrix() : sourceMatrix;
            std::copy(listenerMatrix.m_Data, listenerMatrix.m_Data + 16, m_SpatializerData->listenerMatrix);
        }
    }
    // Applied again on each update, because a spatialized source takes its attenuation through its
    // volume and the distance may have changed.
    SetVolume(m_Layout.m_Volume);
}
