/*
 * Recycles copies of prefabs instead of creating one per use. A pool fills a free list in Init,
 * hands out copies from its front and takes them back at its end, switching them on or off and
 * moving them out of or under its own transform on the way. A static registry maps names to pools,
 * while the manager keeps a table from prefab to pool and builds a pool on the first request. Init
 * must run before a pool is used, since it makes the free list.
 */
#include "Game/Views/Presentation/PrefabPool.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameUtil.h"
#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"

using EngineObject = KestrumEngine::Object;

namespace
{
void LogPoolLine(bool error, const char* text, corvane::String* name)
{
    corvane::String* line = corvane::String::Concat(corvane::String::New(text), name);
    if (error)
        KestrumEngine::Debug::LogError(line);
    else
        KestrumEngine::Debug::LogWarning(line);
}
}

void PrefabPool::InitializeClass()
{
    registry = Registry::New();
}

void PrefabPool::Init()
{
    if (initialised)
        return;
    // Set at once, so the Start message finds a pool that the manager has already initialised and
    // leaves it as it is.
    initialised = true;
    if (!corvane::String::IsNullOrEmpty(poolName))
    {
        // Class initialisation makes the registry, so it has to come before the first access.
        corvane::EnsureClassInitialized(corvane::ClassOf<PrefabPool>());
        // A name in use stays with its pool; this one works, but cannot be found by name.
        if (registry->ContainsKey(poolName))
            LogPoolLine(true, kDuplicateNameError, poolName);
        else
            registry->Add(poolName, this);
    }
    freeList = InstanceList::New();
    Preallocate(initialSize);
}

void PrefabPool::Teardown()
{
    if (!initialised)
        return;
    // With the flag cleared, a later Init registers and fills the pool again, with a new list and
    // new copies.
    initialised = false;
    // Only the registration this pool holds: an unregistered duplicate leaves its namesake's.
    if (!corvane::String::IsNullOrEmpty(poolName) && Find(poolName) == this)
        registry->Remove(poolName);
    freeList = nullptr;
}

void PrefabPool::Preallocate(int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        EngineObject* copy = EngineObject::Instantiate(prefab);
        SetParked(false, copy);
        freeList->Add(copy);
    }
}

EngineObject* PrefabPool::Take()
{
    if (freeList->get_Count() == 0)
    {
        const int32_t grown = freeList->get_Count() > initialSize ? freeList->get_Count() : initialSize;
        // At least one copy, or there would be no item 0 to read below when the initial size is 0.
        Preallocate(grown > 1 ? grown : 1);
    }
    EngineObject* instance = freeList->get_Item(0);
    freeList->RemoveAt(0);
    SetParked(true, instance);
    return instance;
}

void PrefabPool::Release(EngineObject* instance)
{
    // A second release would hand the one instance to two takers.
    if (corvane::Required(freeList).Contains(instance))
    {
        LogPoolLine(false, kDoubleReleaseWarning, poolName);
        return;
    }
    SetParked(false, instance);
    freeList->Add(instance);
}

PrefabPool* PrefabPool::Find(corvane::String* name)
{
    corvane::EnsureClassInitialized(corvane::ClassOf<PrefabPool>());
    PrefabPool* pool = nullptr;
    // The null test comes first, so a null name never reaches the dictionary and simply finds no
    // pool.
    return name != nullptr && registry->TryGetValue(name, &pool) ? pool : nullptr;
}

void PrefabPool::SetParked(bool active, EngineObject* instance)
{
    KestrumEngine::GameObject* body = GameUtil::AsGameObject(instance);
    if (body == nullptr)
        return;
    // The active flag changes before the parent: a copy being parked is already switched off when
    // it moves under the pool, and a taken one is switched on before it leaves.
    body->SetActive(active);
    body->get_transform()->SetParent(active ? nullptr : get_transform());
}

void PrefabPoolManager::Construct()
{
    pools = PoolTable::New();
}

PrefabPool* PrefabPoolManager::GetPool(EngineObject* prefab)
{
    PrefabPool* pool = nullptr;
    if (pools->TryGetValue(prefab, &pool))
        return pool;
    return CreatePool(prefab);
}

PrefabPool* PrefabPoolManager::CreatePool(EngineObject* prefab)
{
    // The pool sits on the manager's own game object, so its parked copies gather under the
    // manager's transform. Prefab, name and size are all set before Init, which reads them.
    auto* pool = get_gameObject()->AddComponent<PrefabPool>();
    pool->prefab = prefab;
    // Two different prefabs both called Coin get the name pool_Coin. Each has its own pool in the
    // table here, but Find returns the one registered first, as Init does not register the second.
    pool->poolName =
        corvane::String::Concat(corvane::String::New(kPoolNamePrefix), corvane::Required(prefab).get_name());
    pool->initialSize = defaultPoolSize;
    pool->Init();
    pools->Add(prefab, pool);
    return pool;
}

// InitializeClass is attached as the initialiser that makes the registry, and the manager's
// Construct is registered under .ctor, where its table of pools is made.
CORVANE_DEFINE_CLASS(PrefabPool, GameAssembly, "", "PrefabPool", corvane::kClassPublic,
                     CORVANE_FIELD(prefab, corvane::kFieldPublic), CORVANE_FIELD(initialSize, corvane::kFieldPublic),
                     CORVANE_FIELD(poolName, corvane::kFieldPublic), CORVANE_FIELD(initialised, corvane::kFieldPrivate),
                     CORVANE_FIELD(freeList, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(registry, corvane::kFieldPrivate),
                     corvane::WithInitializer(&PrefabPool::InitializeClass), CORVANE_METHOD(Init),
                     CORVANE_METHOD(Start), CORVANE_METHOD(Teardown), CORVANE_METHOD(OnDestroy),
                     CORVANE_METHOD(Preallocate), CORVANE_METHOD(Take), CORVANE_METHOD(Release), CORVANE_METHOD(Find))
CORVANE_DEFINE_CLASS(PrefabPoolManager, GameAssembly, "", "PrefabPoolManager", corvane::kClassPublic,
                     CORVANE_FIELD(defaultPoolSize, corvane::kFieldPublic),
                     CORVANE_FIELD(pools, corvane::kFieldPrivate),
                     CORVANE_METHOD_NAMED(".ctor", &PrefabPoolManager::Construct), CORVANE_METHOD(GetPool),
                     CORVANE_METHOD(CreatePool))
