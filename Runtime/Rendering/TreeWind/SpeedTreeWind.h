#pragma once

#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/CoreServices/Math/Vector4.h"

#include <cstdint>

// The wind record of one tree kind. The tree renderer fills its parameter table and option bytes,
// retargets its direction and strength, and hands its sixty outputs (fifteen vectors) to the tree
// shaders; the step (the animation module's) turns the parameters, the current direction and
// strength and a randomly timed gust into those outputs and keeps ten oscillators running.
// Retargeting happens at the time of the last step; a transition lasts half its response time for
// a tiny change and the whole of it for a reversal or a strength change of 1.
struct SpeedTreeWind
{
    static constexpr int kParameterCount = 337;
    static constexpr int kOscillatorCount = 10;
    static constexpr int kOutputCount = 60;

    // A curve at k is params[k .. k + 9]: ten samples over the wind strength 0, 1/9, ..., 1.
    float params[kParameterCount] = {};
    // Outputs 25 and 26 are scaled by the wind vector's magnitude (params[336]) when set.
    uint8_t scaleOutput25 = 0;
    uint8_t scaleOutput26 = 0;

    // Time scales of the transitions, in seconds (the tree renderer's).
    float strengthResponse = 1.0f;
    float directionResponse = 1.0f;

    // Written by the step: the strength now and the unit direction now (or zero).
    float strength = 0.0f;
    Vector3f direction = Vector3f(1.0f, 0.0f, 0.0f);
    // The time of the previous step; -1 before the first.
    double lastTime = -1.0;

    uint8_t gustEnabled = 0;
    float gust = 0.0f;
    double gustTarget = 0.0;
    double gustRiseEnd = 0.0;
    double gustFallEnd = 0.0;
    double gustStart = 0.0;
    double gustStartValue = 0.0;
    double gustHoldEnd = 0.0;

    float strengthTarget = 0.0f;
    double strengthStart = 0.0;
    double strengthEnd = 0.0;
    float strengthPrevious = 0.0f;

    // The direction turns from key 0 through key 1 (the normalised half-way direction, zero for a
    // reversal) to key 2.
    Vector3f directionKey2 = Vector3f(1.0f, 0.0f, 0.0f);
    Vector3f directionKey1 = Vector3f(1.0f, 0.0f, 0.0f);
    double directionStart = 0.0;
    double directionEnd = 0.0;
    Vector3f directionKey0 = Vector3f(1.0f, 0.0f, 0.0f);

    float globalOffset[2] = {0.0f, 0.0f};
    float oscillatorStep[kOscillatorCount] = {};
    float oscillatorPhase[kOscillatorCount] = {};
    float outputs[kOutputCount] = {};

    // Starts a transition of each value that differs from its target: xyz the direction, w the
    // strength.
    void SetDirectionAndStrength(const Vector4f& directionAndStrength);
    // A step of a wind whose input did not change: only the time moves.
    void SetTime(double newTime) { lastTime = newTime; }

    // The step (SpeedTreeWindStep.cpp, the animation module's): to time t, every output it writes
    // recomputed; the first step after creation moves nothing.
    void Advance(double t);
    // The gust's timing and value at t, dt after the previous step.
    void UpdateGust(double t, double dt);
    // The scaled wind vector: the direction lifted by params[2], times params[336] and params[3],
    // plus the offset params[333 .. 335].
    Vector3f ComputeWindVector() const;
    // The curve at k at this step's sample of the strength plus gust.
    float EvaluateCurve(int k) const;

private:
    // Where the step samples the curves: lower and upper sample and the fraction between.
    int sampleLower = 0;
    int sampleUpper = 0;
    float sampleFraction = 0.0f;

    void SelectSample(float w);
    void WriteOutputs(float w);
};
