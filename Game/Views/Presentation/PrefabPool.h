#pragma once

#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// Inactive copies of one prefab (a game object or a script component), parked under the pool's
// own object and handed out oldest first. The pool registers itself by name, so an instance that
// knows only its pool's name can give itself back. It never destroys an instance. A name already
// registered is an error: the later pool works, unregistered.
class PrefabPool : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(PrefabPool, KestrumEngine::CorvaneBehaviour)

public:
    using Registry = System::Collections::Generic::Dictionary<corvane::String*, PrefabPool*>;
    using InstanceList = System::Collections::Generic::List<KestrumEngine::Object*>;

    // Registers the name and makes the initial copies; once only. A pool placed in a scene
    // initialises on its start message, after its fields are read.
    void Init();
    void Start() { Init(); }
    // Frees the name; the parked copies stay where they are.
    void Teardown();
    void OnDestroy() { Teardown(); }
    void Preallocate(int32_t count);
    // An active, unparented instance; an empty pool first grows by its initial size (at least one).
    KestrumEngine::Object* Take();
    // Parks the instance at the end of the free list; an instance already parked is left where it
    // is, with a warning. The pool does not check where an instance came from.
    void Release(KestrumEngine::Object* instance);
    // Null when no live pool has the name.
    static PrefabPool* Find(corvane::String* name);

    int32_t get_FreeCount() { return freeList != nullptr ? freeList->get_Count() : 0; }

    KestrumEngine::Object* prefab = nullptr;
    int32_t initialSize = 0;
    corvane::String* poolName = nullptr;
    bool initialised = false;
    InstanceList* freeList = nullptr;

    static inline Registry* registry = nullptr;
    static constexpr char kDuplicateNameError[] = "Prefab pool: the name is taken by another pool, not registered: ";
    static constexpr char kDoubleReleaseWarning[] = "Prefab pool: an instance released twice is ignored, pool ";

private:
    static void InitializeClass();
    void SetParked(bool active, KestrumEngine::Object* instance);
};

// Makes one pool per prefab, on its own game object, the first time the prefab is asked for.
class PrefabPoolManager : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(PrefabPoolManager, KestrumEngine::CorvaneBehaviour)

public:
    using PoolTable = System::Collections::Generic::Dictionary<KestrumEngine::Object*, PrefabPool*>;

    void Construct();
    PrefabPool* GetPool(KestrumEngine::Object* prefab);
    PrefabPool* CreatePool(KestrumEngine::Object* prefab);

    int32_t defaultPoolSize = 0;
    PoolTable* pools = nullptr;

    // Pool names are this followed by the prefab's name.
    static constexpr char kPoolNamePrefix[] = "pool_";
};
