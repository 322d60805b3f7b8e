#pragma once

#include "Game/Base/Generics/ComponentPool.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// Hands pooled items back to their pool after a delay, on coroutines of this component: disabling
// it stops every return still waiting.
class PoolReturnTimer : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(PoolReturnTimer, KestrumEngine::CorvaneBehaviour)

public:
    // Waits the delay, then gives the item back when the pool is set and the item and its game
    // object still live; an item destroyed meanwhile returns nothing.
    template<class T>
    corvane::Enumerator ReturnAfter(float delay, ComponentPool<T>* pool, T* item)
    {
        co_yield KestrumEngine::WaitForSeconds::New(delay);
        if (pool == nullptr || !KestrumEngine::Object::op_Implicit(item) ||
            !KestrumEngine::Object::op_Implicit(item->get_gameObject()))
            co_return;
        pool->Release(item);
    }
};
