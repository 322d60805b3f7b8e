#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class TapHit;
namespace KestrumEngine
{
class AnimationCurve;
class Animator;
class Canvas;
class ParticleSystem;
}

// The particle burst shown at a tap: its particles scaled by the tap's strength and played at the
// touch point. It hides itself once its first particle system and its animator's playing state
// are over, and so becomes free for the next tap.
class TapBurstEffect : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TapBurstEffect, KestrumEngine::CorvaneBehaviour)

public:
    void Awake();
    void Update();
    void Play(float strength, float x, float y);
    // 1 for a strength of exactly 0; minScale up to minValue, maxScale from maxValue, and between
    // them along the scale curve (a straight line without one).
    float GetScale(float strength);
    bool get_IsActive();

    corvane::Array<KestrumEngine::ParticleSystem*>* particles = nullptr;
    float minValue = 1e-6f;
    float maxValue = 0.03f;
    float minScale = 0.6f;
    float maxScale = 1.0f;
    KestrumEngine::AnimationCurve* scaleCurve = nullptr;
    KestrumEngine::Canvas* canvas = nullptr;
    KestrumEngine::Animator* animator = nullptr;

    // The animator state that keeps the effect shown while it plays.
    static constexpr char kPlayingState[] = "Burst";
    static constexpr float kDepth = -0.5f;
};

// The 20 tap bursts made once under the UI canvas and handed out in turn. A tap whose turn falls
// on a burst still playing shows none: the pool never grows and a tap allocates nothing.
class TapBurstPool : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TapBurstPool, KestrumEngine::CorvaneBehaviour)

public:
    void Awake();
    // The hit is not read.
    void Spawn(TapHit* hit, float strength, float x, float y);

    KestrumEngine::Canvas* canvas = nullptr;
    TapBurstEffect* prefab = nullptr;
    corvane::Array<TapBurstEffect*>* pool = nullptr;
    int32_t nextIndex = 0;

    static constexpr int32_t poolSize = 20;
};
