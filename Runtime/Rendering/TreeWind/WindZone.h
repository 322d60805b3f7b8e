#pragma once

#include "Runtime/CoreServices/Containers/LinkedList.h"

namespace Kestrum
{
class GameObject;
}

// A source of wind for trees. A directional zone blows along its game object's forward axis
// everywhere; a spherical zone blows outwards from its position within its radius. A zone is in
// the process-wide list from its construction to its destruction.
class WindZone
{
public:
    enum Mode
    {
        kDirectional = 0,
        kSpherical = 1,
    };

    WindZone(Kestrum::GameObject& gameObject, Mode mode, float radius, float strength);
    ~WindZone();
    WindZone(const WindZone&) = delete;
    WindZone& operator=(const WindZone&) = delete;

    Kestrum::GameObject& GetGameObject() const { return m_GameObject; }
    Mode GetMode() const { return m_Mode; }
    float GetRadius() const { return m_Radius; }
    float GetStrength() const { return m_Strength; }
    void SetStrength(float strength) { m_Strength = strength; }
    // How far the strength swings around its main value, and how fast.
    float GetPulseMagnitude() const { return m_PulseMagnitude; }
    void SetPulseMagnitude(float magnitude) { m_PulseMagnitude = magnitude; }
    float GetPulseFrequency() const { return m_PulseFrequency; }
    void SetPulseFrequency(float frequency) { m_PulseFrequency = frequency; }

private:
    ListNode<WindZone> m_Node;
    Kestrum::GameObject& m_GameObject;
    Mode m_Mode;
    float m_Radius;
    float m_Strength;
    float m_PulseMagnitude = 0.0f;
    float m_PulseFrequency = 0.0f;
};

// Every wind zone that exists, in the order they were made.
List<WindZone>& GetWindZoneList();
