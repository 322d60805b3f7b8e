#include "Platform/Corvane/Generics.h"

#include "Platform/Corvane/DeclarationKit.h"

#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace corvane
{
namespace
{
typedef std::vector<const Class*> ArgumentList;

struct GenericRegistry
{
    std::mutex mutex;
    // Compiled and run-time closed classes, by definition and arguments.
    std::map<std::pair<const Class*, ArgumentList>, const Class*> classes;
    // Compiled instances registered but not yet filed by their arguments, in registration order.
    std::vector<const Class*> pending;
    // Methods closed at run time, by definition and arguments.
    std::map<std::pair<const Method*, ArgumentList>, const Method*> methods;
};

GenericRegistry& Registry()
{
    // Never destroyed: closed classes live as long as the process.
    static GenericRegistry& registry = *new GenericRegistry;
    return registry;
}

ArgumentList ArgumentsOf(const Class& instance)
{
    ArgumentList arguments;
    for (int i = 0; i < instance.GetGenericArgumentCount(); ++i)
        arguments.push_back(&instance.GetGenericArgument(i));
    return arguments;
}

ArgumentList ArgumentsOf(const Method& instance)
{
    ArgumentList arguments;
    for (const TypeReference& argument : instance.genericArguments)
        arguments.push_back(&argument.ResolveClass());
    return arguments;
}

bool AllReferenceTypes(const ArgumentList& arguments)
{
    for (const Class* argument : arguments)
    {
        if (argument == nullptr || argument->IsValueType())
            return false;
    }
    return true;
}

bool AllSystemObject(const ArgumentList& arguments)
{
    for (const Class* argument : arguments)
    {
        if (argument != &ClassOf<Object>())
            return false;
    }
    return !arguments.empty();
}

std::vector<TypeReference> KnownTypes(const ArgumentList& arguments)
{
    std::vector<TypeReference> types;
    for (const Class* argument : arguments)
        types.push_back(TypeReference{nullptr, false, argument});
    return types;
}

// A class over reference-type arguments sharing the compiled code of the shared instance.
const Class* CloseOverReferences(const Class& definition, const Class& shared, const ArgumentList& arguments)
{
    Class& closed = detail::NewClassRecord(definition.GetImage(), definition.GetNamespace(), definition.GetName(),
                                           shared.GetParent(), shared.GetFlags(), false);
    closed.ShareCompiledMembers(shared);
    closed.SetGenericInstance(definition, KnownTypes(arguments));
    return &closed;
}

// The instantiation of the generic method over exactly these arguments, in its class.
const Method* FindCompiledMethod(const Method& definition, const ArgumentList& arguments)
{
    for (const Method& candidate : definition.declaringClass->GetMethods())
    {
        if (candidate.isGenericInstance && strcmp(candidate.name, definition.name) == 0 &&
            ArgumentsOf(candidate) == arguments)
            return &candidate;
    }
    return nullptr;
}
}

namespace detail
{
// The arguments are resolved at the first lookup, not here: an argument may be the class being
// built, as with a component deriving from a generic base over itself.
void RegisterCompiledGenericInstance(const Class& instance)
{
    GenericRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.pending.push_back(&instance);
}
}

namespace
{
// Files the pending instances. Resolving arguments may build and register other instances (a
// dictionary over a dictionary), so it runs outside the lock, until nothing is pending.
void FilePendingInstances(GenericRegistry& registry)
{
    for (;;)
    {
        std::vector<const Class*> batch;
        {
            std::lock_guard<std::mutex> lock(registry.mutex);
            if (registry.pending.empty())
                return;
            batch.swap(registry.pending);
        }
        for (const Class* instance : batch)
        {
            ArgumentList arguments = ArgumentsOf(*instance);
            std::lock_guard<std::mutex> lock(registry.mutex);
            registry.classes.insert_or_assign(std::make_pair(instance->GetGenericDefinition(), std::move(arguments)),
                                              instance);
        }
    }
}
}

const Class* MakeGenericClass(const Class& definition, const Class* const* arguments, int count)
{
    if (!definition.IsGenericDefinition() || count != definition.GetGenericParameterCount())
        return nullptr;
    const ArgumentList wanted(arguments, arguments + count);
    // Building the shared instance registers it: do it before taking the lock.
    const Class* shared = definition.GetSharedInstance() != nullptr ? &definition.GetSharedInstance()() : nullptr;
    GenericRegistry& registry = Registry();
    FilePendingInstances(registry);
    std::lock_guard<std::mutex> lock(registry.mutex);
    const Class*& closed = registry.classes[std::make_pair(&definition, wanted)];
    if (closed == nullptr && shared != nullptr && AllReferenceTypes(wanted))
        closed = CloseOverReferences(definition, *shared, wanted);
    return closed;
}

const Method* MakeGenericMethod(const Method& definition, const Class* const* arguments, int count)
{
    if (!definition.isGenericDefinition || count <= 0)
        return nullptr;
    const ArgumentList wanted(arguments, arguments + count);
    if (const Method* compiled = FindCompiledMethod(definition, wanted))
        return compiled;
    if (!AllReferenceTypes(wanted))
        return nullptr;
    GenericRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    const Method*& closed = registry.methods[std::make_pair(&definition, wanted)];
    if (closed != nullptr)
        return closed;
    for (const Method& candidate : definition.declaringClass->GetMethods())
    {
        if (candidate.isGenericInstance && strcmp(candidate.name, definition.name) == 0 &&
            candidate.genericArguments.size() == wanted.size() && AllSystemObject(ArgumentsOf(candidate)))
        {
            // Kept for the process, like the classes that hold methods.
            auto* shared = new Method(candidate);
            shared->genericArguments = KnownTypes(wanted);
            closed = shared;
            break;
        }
    }
    return closed;
}
}
