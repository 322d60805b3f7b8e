#pragma once

#include "Platform/Corvane/System/GenericLinkedList.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
}

// What both sphere spawners share: short-lived copies of a prefab at random points of a sphere
// around the spawner, replaced at a steady rate, never more than maxCount alive.
class SphereSpawnerBase : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SphereSpawnerBase, KestrumEngine::CorvaneBehaviour)

public:
    // Spawns initialCount copies, the field first cut to maxCount.
    void Start();
    // Advance by the frame's time.
    void Update();
    void OnDisable();
    // Spawns burstCount copies, the field first cut to maxCount.
    void Burst();
    // The copies age by the seconds and expire once their age reaches their lifetime; then new
    // copies come at spawnRate per second. While maxCount copies live, no time is banked for them.
    void Advance(float seconds);

    virtual void SpawnOne() = 0;
    // Copies alive now.
    virtual int32_t get_AliveCount() = 0;

    KestrumEngine::GameObject* prefab = nullptr;
    int32_t maxCount = 10;
    float spawnRate = 1.0f;
    float lifetime = 5.0f;
    float radius = 1.0f;
    int32_t initialCount = 0;
    int32_t burstCount = 0;
    bool clearOnDisable = false;
    float timeAccumulator = 0.0f;

protected:
    virtual void CreateCopies() = 0;
    virtual void AgeCopies(float seconds) = 0;
    virtual void ClearOnDisable() = 0;
    // Places the copy as a child at a random point of the sphere, age 0.
    void Place(KestrumEngine::GameObject* instance);
};

// One copy of SphereSpawner.
class SpawnedCopy : public corvane::Object
{
    CORVANE_CLASS(SpawnedCopy, corvane::Object)
    KestrumEngine::GameObject* instance = nullptr;
    float age = 0.0f;
    float lifetime = 0.0f;
};

// Creates its copies and destroys them when they expire.
class SphereSpawner : public SphereSpawnerBase
{
    CORVANE_CLASS(SphereSpawner, SphereSpawnerBase)

public:
    using Copies = System::Collections::Generic::LinkedList<SpawnedCopy*>;

    void SpawnOne() override;
    int32_t get_AliveCount() override { return copies != nullptr ? copies->get_Count() : 0; }
    // Destroys every copy.
    void Clear();

    Copies* copies = nullptr;

protected:
    void CreateCopies() override;
    void AgeCopies(float seconds) override;
    void ClearOnDisable() override { Clear(); }
};

// One kept copy of PooledSphereSpawner.
class PooledCopy : public corvane::Object
{
    CORVANE_CLASS(PooledCopy, corvane::Object)

    void SetActive(bool value);
    // Ages an active copy; at its lifetime it becomes inactive and is switched off.
    void Tick(float seconds);

    bool active = false;
    KestrumEngine::GameObject* instance = nullptr;
    float age = 0.0f;
    float lifetime = 0.0f;
};

// Keeps its copies and switches them on and off: a new copy is made only while fewer than
// maxCount exist, otherwise the first inactive one is reused.
class PooledSphereSpawner : public SphereSpawnerBase
{
    CORVANE_CLASS(PooledSphereSpawner, SphereSpawnerBase)

public:
    using Copies = System::Collections::Generic::List<PooledCopy*>;

    void SpawnOne() override;
    int32_t get_AliveCount() override;
    void DeactivateAll();

    Copies* copies = nullptr;

protected:
    void CreateCopies() override;
    void AgeCopies(float seconds) override;
    void ClearOnDisable() override { DeactivateAll(); }
};
