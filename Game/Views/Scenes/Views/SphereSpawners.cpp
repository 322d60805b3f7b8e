/*
 * Spawns prefab copies around an object, with the timing in a base class and the storage in two
 * derived ones. Start and Burst spawn a batch; Update passes the frame's time to Advance, which
 * ages the copies and then calls SpawnOne for each interval that has passed. One spawner keeps a
 * linked list of live copies and destroys the expired ones, while the other keeps a list of copies
 * with an active flag and reuses them. Both enforce maxCount in SpawnOne, so callers may ask too
 * often.
 */
#include "Game/Views/Scenes/Views/SphereSpawners.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Random.h"
#include "ScriptAPI/Services/Time.h"

#include <algorithm>
#include <cmath>

namespace
{
bool IsSpawnAlive(KestrumEngine::Object* object)
{
    return KestrumEngine::Object::op_Implicit(object);
}
}

void SphereSpawnerBase::Start()
{
    CreateCopies();
    initialCount = std::min(maxCount, initialCount);
    for (int32_t i = 0; i < initialCount; ++i)
        SpawnOne();
}

void SphereSpawnerBase::Update()
{
    Advance(KestrumEngine::Time::get_deltaTime());
}

void SphereSpawnerBase::OnDisable()
{
    if (clearOnDisable)
        ClearOnDisable();
}

void SphereSpawnerBase::Burst()
{
    burstCount = std::min(maxCount, burstCount);
    // SpawnOne still refuses beyond the limit: with maxCount 10, 7 alive and burstCount 5, only 3
    // copies come.
    for (int32_t i = 0; i < burstCount; ++i)
        SpawnOne();
}

void SphereSpawnerBase::Advance(float seconds)
{
    // Ageing comes first, so a copy that expires in this step frees its place for a new one in the
    // same step.
    AgeCopies(seconds);
    timeAccumulator += seconds;
    // Written as a negation so that a NaN rate stops here too, along with zero and negative ones,
    // before the division.
    if (!(spawnRate > 0))
        return;
    const float interval = 1.0f / spawnRate;
    // At a spawnRate of 2 the interval is 0.5: with 1.25 seconds banked, two copies come and 0.25
    // is left. Exactly one interval is not yet enough.
    while (timeAccumulator > interval)
    {
        // Once no copy can be added (all maxCount alive, or no prefab) the loop stops: a huge rate
        // with a long frame would otherwise turn many times for nothing. What is left is kept
        // below one interval, as the turns would have left it.
        const int32_t before = get_AliveCount();
        if (before < maxCount)
        {
            SpawnOne();
            timeAccumulator -= interval;
            if (get_AliveCount() > before)
                continue;
        }
        // With an interval of 0.5, 1.75 seconds become 0.25. An infinite rate gives an interval of
        // 0, for which fmod would return NaN and leave it in the accumulator.
        timeAccumulator = interval > 0 ? std::fmod(timeAccumulator, interval) : 0.0f;
        break;
    }
}

// Sets only parent and position; SpawnOne sets the age and the lifetime itself.
void SphereSpawnerBase::Place(KestrumEngine::GameObject* instance)
{
    KestrumEngine::Transform* placed = instance->get_transform();
    placed->SetParent(get_transform(), false);
    // A point on the surface, not inside: the local distance from the spawner is the radius. Being
    // local, it follows the spawner when that moves.
    placed->set_localPosition(KestrumEngine::Random::get_onUnitSphere() * radius);
}

void SphereSpawner::CreateCopies()
{
    copies = Copies::New();
}

void SphereSpawner::SpawnOne()
{
    // Burst may be called before Start has made the list.
    if (copies == nullptr)
        CreateCopies();
    if (copies->get_Count() >= maxCount || !IsSpawnAlive(prefab))
        return;
    auto* copy = static_cast<SpawnedCopy*>(corvane::NewObject(corvane::ClassOf<SpawnedCopy>()));
    copy->instance = KestrumEngine::Object::Instantiate(prefab);
    copies->AddLast(copy);
    Place(copy->instance);
    copy->age = 0;
    // Each copy takes its own lifetime, so changing the spawner's field later affects only copies
    // spawned from then on.
    copy->lifetime = lifetime;
}

void SphereSpawner::AgeCopies(float seconds)
{
    if (copies == nullptr)
        return;
    for (Copies::Node* node = copies->get_First(); node != nullptr;)
    {
        // Read before the node may be removed, since a removed node no longer leads to the rest of
        // the list.
        Copies::Node* next = node->get_Next();
        SpawnedCopy* copy = node->get_Value();
        copy->age += seconds;
        if (copy->lifetime <= copy->age)
        {
            KestrumEngine::Object::Destroy(copy->instance);
            copies->Remove(node);
        }
        node = next;
    }
}

void SphereSpawner::Clear()
{
    if (copies == nullptr)
        return;
    // The nodes stay linked during the walk and the list is emptied in one go afterwards.
    for (Copies::Node* node = copies->get_First(); node != nullptr; node = node->get_Next())
        KestrumEngine::Object::Destroy(node->get_Value()->instance);
    copies->Clear();
}

// Changes flag and object together: the flag is what the search for a free copy and the alive
// count go by.
void PooledCopy::SetActive(bool value)
{
    active = value;
    ObjectActivation::SetActiveIfChanged(instance, value);
}

void PooledCopy::Tick(float seconds)
{
    if (!active)
        return;
    age += seconds;
    if (lifetime <= age)
        SetActive(false);
}

void PooledSphereSpawner::CreateCopies()
{
    // A list cannot take a negative capacity, so a negative maxCount becomes 0.
    copies = Copies::New(maxCount > 0 ? maxCount : 0);
}

void PooledSphereSpawner::SpawnOne()
{
    if (copies == nullptr)
        CreateCopies();
    PooledCopy* copy = nullptr;
    for (int32_t i = 0; i < copies->get_Count() && copy == nullptr; ++i)
    {
        if (!copies->get_Item(i)->active)
            copy = copies->get_Item(i);
    }
    if (copy == nullptr)
    {
        // The prefab matters only here: a kept copy can be reused even after the prefab is gone.
        if (copies->get_Count() >= maxCount || !IsSpawnAlive(prefab))
            return;
        copy = static_cast<PooledCopy*>(corvane::NewObject(corvane::ClassOf<PooledCopy>()));
        copy->active = true;
        copy->instance = KestrumEngine::Object::Instantiate(prefab);
        copies->Add(copy);
    }
    if (!IsSpawnAlive(copy->instance))
        return;
    // A reused copy is placed and rewound before it is switched on. Otherwise it would appear at
    // its old place, and with its old age the next Tick would switch it off again.
    Place(copy->instance);
    copy->age = 0;
    copy->lifetime = lifetime;
    copy->SetActive(true);
}

int32_t PooledSphereSpawner::get_AliveCount()
{
    if (copies == nullptr)
        return 0;
    int32_t alive = 0;
    // The list's length would not do, as it includes copies waiting for reuse: 4 kept with 1
    // inactive makes 3 alive.
    for (int32_t i = 0; i < copies->get_Count(); ++i)
        alive += copies->get_Item(i)->active ? 1 : 0;
    return alive;
}

void PooledSphereSpawner::AgeCopies(float seconds)
{
    if (copies == nullptr)
        return;
    for (int32_t i = 0; i < copies->get_Count(); ++i)
        copies->get_Item(i)->Tick(seconds);
}

// The copies stay in the list, so later spawns reuse them instead of instantiating new ones.
void PooledSphereSpawner::DeactivateAll()
{
    if (copies == nullptr)
        return;
    for (int32_t i = 0; i < copies->get_Count(); ++i)
        copies->get_Item(i)->SetActive(false);
}

CORVANE_DEFINE_CLASS(SphereSpawnerBase, GameAssembly, "", "SphereSpawnerBase",
                     corvane::kClassPublic | corvane::kClassAbstract, CORVANE_FIELD(prefab, corvane::kFieldPublic),
                     CORVANE_FIELD(maxCount, corvane::kFieldPublic), CORVANE_FIELD(spawnRate, corvane::kFieldPublic),
                     CORVANE_FIELD(lifetime, corvane::kFieldPublic), CORVANE_FIELD(radius, corvane::kFieldPublic),
                     CORVANE_FIELD(initialCount, corvane::kFieldPublic),
                     CORVANE_FIELD(burstCount, corvane::kFieldPublic),
                     CORVANE_FIELD(clearOnDisable, corvane::kFieldPublic),
                     CORVANE_FIELD(timeAccumulator, corvane::kFieldPrivate), CORVANE_METHOD(Start),
                     CORVANE_METHOD(Update), CORVANE_METHOD(OnDisable), CORVANE_METHOD(Burst))
CORVANE_DEFINE_CLASS(SpawnedCopy, GameAssembly, "", "SpawnedCopy", corvane::kClassPublic,
                     CORVANE_FIELD(instance, corvane::kFieldPublic), CORVANE_FIELD(age, corvane::kFieldPublic),
                     CORVANE_FIELD(lifetime, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(SphereSpawner, GameAssembly, "", "SphereSpawner", corvane::kClassPublic,
                     CORVANE_FIELD(copies, corvane::kFieldPrivate), CORVANE_METHOD(Clear))
CORVANE_DEFINE_CLASS(PooledCopy, GameAssembly, "", "PooledCopy", corvane::kClassPublic,
                     CORVANE_FIELD(active, corvane::kFieldPublic), CORVANE_FIELD(instance, corvane::kFieldPublic),
                     CORVANE_FIELD(age, corvane::kFieldPublic), CORVANE_FIELD(lifetime, corvane::kFieldPublic),
                     CORVANE_METHOD(SetActive), CORVANE_METHOD(Tick))
CORVANE_DEFINE_CLASS(PooledSphereSpawner, GameAssembly, "", "PooledSphereSpawner", corvane::kClassPublic,
                     CORVANE_FIELD(copies, corvane::kFieldPrivate), CORVANE_METHOD(DeactivateAll))
