#include "Platform/Corvane/InternalCalls.h"

#include "Platform/Corvane/Exceptions.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace corvane
{
namespace
{
// Looks names up as they come (a view of the caller's text), without a string made for each.
struct NameHash
{
    using is_transparent = void;
    size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
};

struct InternalCallTable
{
    std::shared_mutex mutex;
    std::unordered_map<std::string, InternalCallFunction, NameHash, std::equal_to<>> functions;
};

InternalCallTable& CallTable()
{
    // Never destroyed: it outlives every static destructor that may still reach it at exit.
    static InternalCallTable& table = *new InternalCallTable;
    return table;
}

InternalCallFunction Find(InternalCallTable& table, std::string_view name)
{
    auto found = table.functions.find(name);
    return found != table.functions.end() ? found->second : nullptr;
}
}

void ScriptRuntimeAddInternalCall(const char* name, InternalCallFunction function)
{
    InternalCallTable& table = CallTable();
    std::unique_lock<std::shared_mutex> lock(table.mutex);
    // Registering the same names again (each start of the runtime does) replaces in place.
    if (auto found = table.functions.find(std::string_view(name)); found != table.functions.end())
        found->second = function;
    else
        table.functions.emplace(name, function);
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
        return Find(table, std::string_view(name, static_cast<size_t>(parenthesis - name)));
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
