/*
 * Lends out copies of a prefab's component and takes them back for reuse. A copy moves between two
 * lists: Get takes it from free to active, making a new one when free runs out, and Return moves
 * it back. A copy can be destroyed while it is listed, so both methods test that it is still alive
 * before using it.
 */
#include "Game/Generics/ComponentPool.h"

#include "Game/GameAssembly.h"
#include "ScriptAPI/Objects/Component.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"

using KestrumEngine::Component;

ComponentPool* ComponentPool::New(int32_t initialCount, KestrumEngine::Transform* parent, Component* prefab)
{
    auto* pool = static_cast<ComponentPool*>(corvane::NewObject(corvane::ClassOf<ComponentPool>()));
    pool->parent = parent;
    pool->prefab = prefab;
    pool->free = ComponentList::New();
    pool->active = ComponentList::New();
    // A count of 0 or less makes nothing here; Get then makes copies on demand.
    for (int32_t i = 0; i < initialCount; ++i)
    {
        Component* instance = pool->Make();
        // Make leaves the active state alone, so the copy is switched off here before it counts as
        // free.
        instance->get_gameObject()->SetActive(false);
        pool->free->Add(instance);
    }
    return pool;
}

Component* ComponentPool::Get()
{
    Component* instance = nullptr;
    // An instance destroyed with its scene or by hand is dropped, not handed out.
    while (instance == nullptr && free->get_Count() > 0)
    {
        // Taking from the end reuses the most recently returned copy first.
        Component* last = free->get_Item(free->get_Count() - 1);
        free->RemoveAt(free->get_Count() - 1);
        if (KestrumEngine::Object::op_Implicit(last))
            instance = last;
    }
    if (instance == nullptr)
        instance = Make();
    instance->get_gameObject()->SetActive(true);
    active->Add(instance);
    return instance;
}

void ComponentPool::Return(Component* instance)
{
    // Remove runs first, so a destroyed copy still leaves the active list. A second Return of the
    // same copy finds nothing to remove and stops, which keeps it from being listed as free twice.
    if (!active->Remove(instance) || !KestrumEngine::Object::op_Implicit(instance))
        return;
    // The holder may have moved the copy under another transform meanwhile.
    instance->get_transform()->SetParent(parent, false);
    instance->get_gameObject()->SetActive(false);
    free->Add(instance);
}

Component* ComponentPool::Make()
{
    auto* instance = static_cast<Component*>(KestrumEngine::Object::Instantiate(prefab));
    instance->get_transform()->SetParent(parent, false);
    return instance;
}

CORVANE_DEFINE_CLASS(ComponentPool, GameAssembly, "", "ComponentPool", corvane::kClassPublic,
                     CORVANE_FIELD(parent, corvane::kFieldPublic), CORVANE_FIELD(prefab, corvane::kFieldPublic),
                     CORVANE_FIELD(free, corvane::kFieldPrivate), CORVANE_FIELD(active, corvane::kFieldPrivate),
                     CORVANE_METHOD(Get), CORVANE_METHOD(Return))
