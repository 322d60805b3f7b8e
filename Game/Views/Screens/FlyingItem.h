#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class AnimationCurve;
class RectTransform;
class Transform;
}
namespace System
{
class Action;
}

// A small UI item flying from where something was collected to its counter, in the counter's
// anchored space, over a fixed time; it reports every arrival and then hides.
class FlyingItem : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(FlyingItem, KestrumEngine::CorvaneBehaviour)

public:
    void Launch(KestrumEngine::Transform* start, KestrumEngine::RectTransform* to, System::Action* callback);
    void Launch(KestrumEngine::Transform* start, KestrumEngine::RectTransform* to) { Launch(start, to, nullptr); }
    void Update();
    bool get_Busy();

    KestrumEngine::Vector2 startPosition{0.0f, 0.0f};
    KestrumEngine::RectTransform* ownRect = nullptr;
    KestrumEngine::RectTransform* target = nullptr;
    float elapsed = 0.0f;
    System::Action* arrived = nullptr;
    float duration = 1.0f;
    KestrumEngine::AnimationCurve* motion = nullptr;

private:
    // The motion curve when it has keys, taken at launch.
    KestrumEngine::AnimationCurve* easing = nullptr;
};

// Thirty flying items under one parent, launched one after another toward the pool itself.
class FlyingItemPool : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(FlyingItemPool, KestrumEngine::CorvaneBehaviour)

public:
    void Awake();
    void OnDisable() { StopAllCoroutines(); }
    // One item every 0.1 s from the start; items still in flight are skipped, not restarted.
    void Spawn(int32_t count, KestrumEngine::Transform* start);
    void LaunchNext(KestrumEngine::Transform* start);

    static constexpr int32_t kPoolSize = 30;
    static constexpr float kLaunchInterval = 0.1f;

    FlyingItem* itemPrefab = nullptr;
    corvane::Array<FlyingItem*>* items = nullptr;
    KestrumEngine::RectTransform* ownRect = nullptr;
    int32_t nextIndex = 0;

private:
    corvane::Enumerator SpawnRoutine(int32_t count, KestrumEngine::Transform* start);
};
