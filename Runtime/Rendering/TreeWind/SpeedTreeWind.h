#pragma once

#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/CoreServices/Math/Vector4.h"

// The wind state of one tree: where its strength and direction are now, and the transitions that
// carry them smoothly to a new target. Retargeting happens at the time of the last update, and a
// transition lasts half its response time for a tiny change and the whole of it for a reversal or
// a strength change of 1.
struct SpeedTreeWind
{
    // Time scales of the transitions, in seconds.
    float strengthResponse = 1.0f;
    float directionResponse = 1.0f;

    float currentStrength = 0.0f;
    Vector3f currentDirection = Vector3f(1.0f, 0.0f, 0.0f);
    double time = 0.0;

    float targetStrength = 0.0f;
    double strengthStartTime = 0.0;
    double strengthEndTime = 0.0;
    float startStrength = 0.0f;

    Vector3f targetDirection = Vector3f(1.0f, 0.0f, 0.0f);
    // Normalised half-way direction between start and target; zero when the two cancel.
    Vector3f midDirection = Vector3f(1.0f, 0.0f, 0.0f);
    double directionStartTime = 0.0;
    double directionEndTime = 0.0;
    Vector3f startDirection = Vector3f(1.0f, 0.0f, 0.0f);

    // Starts a transition of each value that differs from its target: xyz the direction, w the
    // strength.
    void SetDirectionAndStrength(const Vector4f& directionAndStrength);
    void SetTime(double newTime) { time = newTime; }
    // The simulation step (the animation module's): moves the time on and, with simulate set, the
    // current strength and direction along their transitions.
    void Advance(bool simulate, double newTime);

    // What tree shaders read as the wind: the current direction scaled by the current strength.
    Vector3f GetWindVector() const { return currentDirection * currentStrength; }
};
