#include "Platform/Corvane/InternalCalls.h"

#include "Platform/Corvane/Exceptions.h"

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>

namespace corvane
{
namespace
{
struct InternalCallTable
{
    std::shared_mutex mutex;
    // Byte-wise ordering: a prefix orders first.
    std::map<std::string, InternalCallFunction> functions;
};

InternalCallTable& CallTable()
{
    // Never destroyed: it outlives every static destructor that may still reach it at exit.
    static InternalCallTable& table = *new InternalCallTable;
    return table;
}

InternalCallFunction Find(InternalCallTable& table, const std::string& name)
{
    auto found = table.functions.find(name);
    return found != table.functions.end() ? found->second : nullptr;
}
}

void ScriptRuntimeAddInternalCall(const char* name, InternalCallFunction function)
{
    InternalCallTable& table = CallTable();
    std::unique_lock<std::shared_mutex> lock(table.mutex);
    table.functions[name] = function;
}

InternalCallFunction LookupInternalCall(const char* name)
{
    if (name == nullptr)
        return nullptr;
    InternalCallTable& table = CallTable();
    std::shared_lock<std::shared_mutex> lock(table.mutex);
    if (InternalCallFunction function = Find(table, name))
        return function;
    if (const char* parenthesis = strchr(name, '('))
        return Find(table, std::string(name, parenthesis));
    return nullptr;
}

int GetInternalCallCount()
{
    InternalCallTable& table = CallTable();
    std::shared_lock<std::shared_mutex> lock(table.mutex);
    return static_cast<int>(table.functions.size());
}

InternalCallFunction ResolveInternalCall(InternalCallFunction& slot, const char* name)
{
    // Relaxed: the slot only ever holds a function's address, which publishes no other data.
    std::atomic_ref<InternalCallFunction> cached(slot);
    if (InternalCallFunction function = cached.load(std::memory_order_relaxed))
        return function;
    InternalCallFunction function = LookupInternalCall(name);
    if (function == nullptr)
        Raise(NewMissingMethodException(name));
    cached.store(function, std::memory_order_relaxed);
    return function;
}
}
