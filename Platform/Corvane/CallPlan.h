#pragma once

#include "Platform/Corvane/Metadata.h"

#include <atomic>
#include <cstdint>

// What InvokeMethod checks before a call, worked out once per method: the parameters' classes are
// resolved, the receiver's class test and the class initialiser's need are known. Only the
// runtime's invoke functions read it.

namespace corvane
{
struct CallPlan
{
    // Parameters planned; a method with more is checked the long way at every call.
    static constexpr int kMaxPlannedParameters = 8;
    // Receiver classes whose implementation of an overridable method is remembered; the calls on
    // receivers of other classes look it up every time.
    static constexpr int kRememberedTargets = 4;

    struct VirtualTarget
    {
        const Class* receiverClass;
        const Method* target;
    };

    CallPlan() = default;
    ~CallPlan();
    CallPlan(const CallPlan&) = delete;
    CallPlan& operator=(const CallPlan&) = delete;

    // The remembered implementation for the receiver's class, or null.
    const Method* FindTarget(const Class& receiverClass) const
    {
        for (const std::atomic<const VirtualTarget*>& slot : remembered)
        {
            const VirtualTarget* known = slot.load(std::memory_order_acquire);
            if (known == nullptr)
                return nullptr;
            if (known->receiverClass == &receiverClass)
                return known->target;
        }
        return nullptr;
    }
    // Remembers it while there is room.
    void RememberTarget(const Class& receiverClass, const Method& target) const;

    const Class* declaringClass = nullptr;
    bool isStatic = false;
    bool declaringIsInterface = false;
    bool overridable = false;
    // A static method or a constructor of a class with an initialiser.
    bool runsInitializer = false;
    bool planned = false;
    uint8_t parameterCount = 0;
    // System.Object: a parameter of that class takes any reference.
    const Class* rootClass = nullptr;
    // Per parameter: null when the argument is the address of a value (a value or by-reference
    // parameter); else the class a reference argument must be of.
    const Class* referenceClasses[kMaxPlannedParameters] = {};
    // Filled in order, each entry once; they live as long as the plan.
    mutable std::atomic<const VirtualTarget*> remembered[kRememberedTargets] = {};
};

const CallPlan& MakeCallPlan(const Method& method);

// The plan of a method, made on its first call.
inline const CallPlan& GetCallPlan(const Method& method)
{
    if (const CallPlan* plan = method.callPlan.Get()) [[likely]]
        return *plan;
    return MakeCallPlan(method);
}
}
