#include "ScriptAPI/Bindings/InternalCallBinding.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace KestrumEngine
{
namespace
{
struct BoundCells
{
    std::mutex mutex;
    std::vector<corvane::InternalCallFunction*> cells;
};

BoundCells& GetBoundCells()
{
    // Never destroyed: wrappers may still be called from static destructors at exit.
    static BoundCells& bound = *new BoundCells;
    return bound;
}
}

corvane::InternalCallFunction BindInternalCallCell(corvane::InternalCallFunction& cell, const char* signature)
{
    // Raises, leaving the cell empty, when the name is not registered.
    corvane::InternalCallFunction function = corvane::ResolveInternalCall(cell, signature);
    BoundCells& bound = GetBoundCells();
    std::lock_guard<std::mutex> lock(bound.mutex);
    bound.cells.push_back(&cell);
    return function;
}

void ForgetBoundInternalCalls()
{
    BoundCells& bound = GetBoundCells();
    std::lock_guard<std::mutex> lock(bound.mutex);
    for (corvane::InternalCallFunction* cell : bound.cells)
        std::atomic_ref<corvane::InternalCallFunction>(*cell).store(nullptr, std::memory_order_relaxed);
    bound.cells.clear();
}
}
