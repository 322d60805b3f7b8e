/*
 * Finds the objects reachable from given roots and reports those of the filter class.
 * LivenessBegin creates the state, the root functions may then be called in any number, and
 * LivenessEnd closes the walk; because they share one visited set, an object reached from two
 * roots is reported once. Each root function pushes its objects and drains the pending stack,
 * while matches gather in found and go out in batches.
 */
#include "Platform/Corvane/Liveness.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Metadata.h"
#include "Platform/Corvane/RootedContainers.h"

#include <unordered_set>

namespace corvane
{
namespace
{
// With 600 matches the callback gets 256, 256 and, from LivenessEnd, the last 88.
constexpr int kReportBatch = 256;

bool HoldsReference(const Class& type)
{
    return !type.IsValueType();
}
}

struct LivenessState
{
    const Class* filter;
    LivenessReport report;
    void* userData;
    // Rooted: the walk keeps what it has seen alive until it ends.
    std::unordered_set<Object*, std::hash<Object*>, std::equal_to<Object*>, traceable_allocator<Object*>> visited;
    // Seen but not yet scanned. Using a list instead of recursion means a long chain of objects
    // does not deepen the native stack.
    RootedVector<Object*> pending;
    RootedVector<Object*> found;

    void Push(Object* object)
    {
        // Marked when pushed rather than when scanned, which ends cycles and keeps an object from
        // waiting here twice.
        if (object != nullptr && visited.insert(object).second)
            pending.push_back(object);
    }
    void Flush()
    {
        if (!found.empty())
            report(found.data(), static_cast<int>(found.size()), userData);
        found.clear();
    }
    // The references in a value's fields (value types nested to any depth); data is the value's
    // first byte, the offsets count the header.
    void ScanValue(const Class& valueClass, const char* data)
    {
        for (const Field& field : valueClass.GetFields())
        {
            if (field.IsStatic())
                continue;
            const Class& type = field.GetType().GetClass();
            // If the header took 16 bytes, a field with offset 24 would lie at data + 8.
            const char* address = data + field.offset - kObjectHeaderSize;
            if (HoldsReference(type))
                Push(*reinterpret_cast<Object* const*>(address));
            else if (type.HasReferences())
                ScanValue(type, address);
        }
    }
    void ScanObject(Object* object)
    {
        const Class& klass = object->GetClass();
        if (klass.IsArray())
        {
            auto* array = static_cast<ArrayBase*>(object);
            const Class& element = array->GetElementClass();
            const char* elements = static_cast<const char*>(array->GetElements());
            const size_t size = element.GetArrayElementSize();
            for (size_t i = 0; i < array->GetLength(); ++i)
            {
                if (HoldsReference(element))
                    Push(*reinterpret_cast<Object* const*>(elements + i * size));
                else if (element.HasReferences())
                    ScanValue(element, elements + i * size);
            }
            return;
        }
        if (klass.IsValueType())
        {
            ScanValue(klass, static_cast<const char*>(Unbox(object)));
            return;
        }
        // The fields of the base classes are reached by visiting each class of the chain in turn.
        for (const Class* walk = &klass; walk != nullptr; walk = walk->GetParent())
            ScanValue(*walk, reinterpret_cast<const char*>(object) + kObjectHeaderSize);
    }
    void Drain()
    {
        while (!pending.empty())
        {
            Object* object = pending.back();
            pending.pop_back();
            // The filter limits only the report. An object that fails it is scanned all the same,
            // since a matching one may be reachable only through it.
            if (filter == nullptr || object->GetClass().IsSubclassOf(*filter, false))
            {
                found.push_back(object);
                if (static_cast<int>(found.size()) >= kReportBatch)
                    Flush();
            }
            ScanObject(object);
        }
    }
};

LivenessState* LivenessBegin(const Class* filter, LivenessReport report, void* userData)
{
    return new LivenessState{filter, report, userData, {}, {}, {}};
}

void LivenessFromRoot(Object* root, LivenessState* state)
{
    state->Push(root);
    state->Drain();
}

void LivenessFromStatics(LivenessState* state)
{
    for (Assembly* assembly : GetAssemblies())
    {
        for (const Class* klass : assembly->GetImage().GetClasses())
        {
            for (const Field& field : klass->GetFields())
            {
                if (field.staticAddress == nullptr)
                    continue;
                // A static value has no object header: staticAddress is already its first byte,
                // which is what ScanValue expects.
                const Class& type = field.GetType().GetClass();
                if (HoldsReference(type))
                    state->Push(*static_cast<Object* const*>(field.staticAddress));
                else if (type.HasReferences())
                    state->ScanValue(type, static_cast<const char*>(field.staticAddress));
            }
        }
    }
    state->Drain();
}

void LivenessEnd(LivenessState* state)
{
    // Hands over the matches that never filled a batch; without it they would be lost. The state
    // must not be used afterwards.
    state->Flush();
    delete state;
}
}
