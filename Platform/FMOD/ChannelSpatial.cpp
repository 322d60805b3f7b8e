// A channel's place in the mix: priority, pan, 3D placement against listener 0, distance gain,
// Doppler pitch and reverb send.

#include "Platform/FMOD/KitObjects.h"

#include <algorithm>
#include <cmath>

namespace akit::detail
{
namespace
{
Vector Minus(const Vector& a, const Vector& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

float Dot(const Vector& a, const Vector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector Cross(const Vector& a, const Vector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

bool IsFinite(const Vector& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Where the channel sits from listener 0's point of view: -1 fully left .. 1 fully right.
float PlacedPan(const ChannelImpl& channel)
{
    const Vector* listener = channel.system->listener; // position, velocity, forward, up
    const Vector toSource = Minus(channel.position, listener[0]);
    const Vector right = Cross(listener[3], listener[2]);
    const float distance = std::sqrt(Dot(toSource, toSource));
    const float rightLength = std::sqrt(Dot(right, right));
    if (distance <= 0.0f || rightLength <= 0.0f)
        return 0.0f;
    const float side = Dot(toSource, right) / (distance * rightLength);
    // A wide spread plays from every side at once.
    return side * (1.0f - channel.spread3D / 360.0f);
}
}

namespace
{
// Sound travels 340 metres a second; the system's distance factor is the host's units per metre.
constexpr float kSpeedOfSoundPerMetre = 340.0f;

// The pitch factor of a channel moving against listener 0: the listener approaching the source,
// or the source approaching the listener, raises it. Kept within two octaves of 1 either way, so a
// body faster than sound gives a steep shift rather than a pole.
float DopplerPitch(const SystemImpl& system, const ChannelImpl& channel, const Vector& offset, float distance)
{
    const float scale = system.dopplerScale * channel.dopplerLevel;
    if (scale <= 0.0f || distance <= 0.0f)
        return 1.0f;
    const float speedOfSound = kSpeedOfSoundPerMetre * system.distanceFactor;
    const Vector away{offset.x / distance, offset.y / distance, offset.z / distance};
    const float listenerTowards = Dot(system.listener[1], away) * scale;
    const float sourceAway = Dot(channel.velocity, away) * scale;
    const float heard = std::max(speedOfSound + listenerTowards, 0.0f);
    const float sent = std::max(speedOfSound + sourceAway, speedOfSound * 0.01f);
    return std::clamp(heard / sent, 0.25f, 4.0f);
}
}

void Update3DChannels(SystemImpl& system)
{
    std::lock_guard<std::recursive_mutex> guard(system.lock);
    const RolloffCallback rolloff = system.rolloffCallback;
    for (ChannelImpl* channel : system.channels)
    {
        if ((channel->mode & k3D) == 0)
        {
            channel->distanceGain = 1.0f;
            channel->dopplerPitch = 1.0f;
            continue;
        }
        const Vector offset = Minus(channel->position, system.listener[0]);
        const float distance = std::sqrt(Dot(offset, offset));
        // A sound played as 2D has no place, and so no motion to be heard.
        channel->dopplerPitch = 1.0f + (DopplerPitch(system, *channel, offset, distance) - 1.0f) * channel->panLevel3D;
        // Without the host's rolloff the distance costs nothing; past its maximum distance a channel
        // is attenuated no further.
        const float gain = rolloff ? rolloff(channel, std::min(distance, channel->maxDistance)) : 1.0f;
        channel->distanceGain = gain >= 0.0f ? std::min(gain, 1.0f) : 0.0f; // NaN is silent
    }
}

void SpeakerGains(const ChannelImpl& channel, float* left, float* right)
{
    float pan = channel.pan;
    float gain = 1.0f;
    if ((channel.mode & k3D) != 0)
    {
        const float level = channel.panLevel3D;
        pan = pan * (1.0f - level) + PlacedPan(channel) * level;
        gain = (1.0f - level) + level * channel.distanceGain;
    }
    *left = gain * (pan > 0.0f ? 1.0f - pan : 1.0f);
    *right = gain * (pan < 0.0f ? 1.0f + pan : 1.0f);
}
}

namespace akit
{
using namespace detail;

Result Channel::get3DAttributes(Vector* position, Vector* velocity)
{
    AKIT_CHANNEL_LOCK;
    if (position)
        *position = self->position;
    if (velocity)
        *velocity = self->velocity;
    return kOk;
}

Result Channel::setPriority(int priority)
{
    AKIT_CHANNEL_LOCK;
    if (priority < 0 || priority > 256)
        return kErrInvalidParam;
    self->priority = priority;
    return kOk;
}

Result Channel::getPriority(int* priority)
{
    AKIT_CHANNEL_LOCK;
    if (!priority)
        return kErrInvalidParam;
    *priority = self->priority;
    return kOk;
}

Result Channel::set3DPanLevel(float level)
{
    AKIT_CHANNEL_LOCK;
    if (!(level >= 0.0f && level <= 1.0f))
        return kErrInvalidParam;
    self->panLevel3D = level;
    return kOk;
}

Result Channel::get3DPanLevel(float* level)
{
    AKIT_CHANNEL_LOCK;
    if (!level)
        return kErrInvalidParam;
    *level = self->panLevel3D;
    return kOk;
}

Result Channel::set3DSpread(float angle)
{
    AKIT_CHANNEL_LOCK;
    if (!(angle >= 0.0f && angle <= 360.0f))
        return kErrInvalidParam;
    self->spread3D = angle;
    return kOk;
}

Result Channel::get3DSpread(float* angle)
{
    AKIT_CHANNEL_LOCK;
    if (!angle)
        return kErrInvalidParam;
    *angle = self->spread3D;
    return kOk;
}

Result Channel::set3DDopplerLevel(float level)
{
    AKIT_CHANNEL_LOCK;
    if (!(level >= 0.0f && level <= 5.0f))
        return kErrInvalidParam;
    self->dopplerLevel = level;
    return kOk;
}

Result Channel::get3DDopplerLevel(float* level)
{
    AKIT_CHANNEL_LOCK;
    if (!level)
        return kErrInvalidParam;
    *level = self->dopplerLevel;
    return kOk;
}

Result Channel::set3DMinMaxDistance(float minDistance, float maxDistance)
{
    AKIT_CHANNEL_LOCK;
    if (!(minDistance >= 0.0f && maxDistance >= minDistance) || !std::isfinite(maxDistance))
        return kErrInvalidParam;
    self->minDistance = minDistance;
    self->maxDistance = maxDistance;
    return kOk;
}

Result Channel::get3DMinMaxDistance(float* minDistance, float* maxDistance)
{
    AKIT_CHANNEL_LOCK;
    if (minDistance)
        *minDistance = self->minDistance;
    if (maxDistance)
        *maxDistance = self->maxDistance;
    return kOk;
}

Result Channel::setPan(float pan)
{
    AKIT_CHANNEL_LOCK;
    if (!(pan >= -1.0f && pan <= 1.0f))
        return kErrInvalidParam;
    self->pan = pan;
    return kOk;
}

Result Channel::getPan(float* pan)
{
    AKIT_CHANNEL_LOCK;
    if (!pan)
        return kErrInvalidParam;
    *pan = self->pan;
    return kOk;
}

Result Channel::setReverbProperties(const ReverbChannelProperties* properties)
{
    AKIT_CHANNEL_LOCK;
    if (!properties || properties->room < -10000 || properties->room > 1000)
        return kErrInvalidParam;
    self->reverb = *properties;
    return kOk;
}

Result Channel::getReverbProperties(ReverbChannelProperties* properties)
{
    AKIT_CHANNEL_LOCK;
    if (!properties)
        return kErrInvalidParam;
    *properties = self->reverb;
    return kOk;
}

Result Channel::set3DAttributes(const Vector* position, const Vector* velocity)
{
    AKIT_CHANNEL_LOCK;
    if ((position && !IsFinite(*position)) || (velocity && !IsFinite(*velocity)))
        return kErrInvalidParam;
    if (position)
        self->position = *position;
    if (velocity)
        self->velocity = *velocity;
    return kOk;
}
}
