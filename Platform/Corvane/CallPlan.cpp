/*
 * Builds a method's plan and publishes it without a lock: racing threads may each build one, but a
 * compare-exchange keeps the first and the others delete theirs. The kept plan then gathers
 * virtual targets in its slots by the same exchange. Plan and targets are freed only by the
 * destructors.
 */
#include "Platform/Corvane/CallPlan.h"

#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/Metadata.h"

namespace corvane
{
namespace
{
CallPlan* NewCallPlan(const Method& method)
{
    auto* plan = new CallPlan;
    const Class& declaring = *method.declaringClass;
    plan->declaringClass = &declaring;
    plan->isStatic = method.IsStatic();
    plan->declaringIsInterface = declaring.IsInterface();
    plan->overridable = !method.IsStatic() && (method.flags & (kMethodVirtual | kMethodAbstract)) != 0;
    plan->runsInitializer =
        declaring.GetCodeClass().GetInitializer() != nullptr && (method.IsStatic() || method.IsConstructor());
    const int count = method.GetParameterCount();
    plan->planned = count <= CallPlan::kMaxPlannedParameters;
    // With nine parameters, say, the plan ends here: parameterCount stays 0 and rootClass null, so
    // planned must be tested before either is used.
    if (!plan->planned)
        return plan;
    plan->parameterCount = static_cast<uint8_t>(count);
    plan->rootClass = &ClassOf<Object>();
    for (int i = 0; i < count; ++i)
    {
        const Type& type = method.parameters[static_cast<size_t>(i)].Resolve();
        const Class& expected = type.GetClass();
        if (type.IsByReference() || expected.IsValueType())
            plan->referenceClasses[i] = nullptr;
        else
            plan->referenceClasses[i] = &expected;
    }
    return plan;
}
}

CallPlan::~CallPlan()
{
    for (std::atomic<const VirtualTarget*>& slot : remembered)
        delete slot.load(std::memory_order_acquire);
}

void CallPlan::RememberTarget(const Class& receiverClass, const Method& target) const
{
    auto* entry = new VirtualTarget{&receiverClass, &target};
    // Slots fill from the front, which lets FindTarget stop at the first null. Two racing threads
    // may store the same class twice, using up two slots.
    for (std::atomic<const VirtualTarget*>& slot : remembered)
    {
        // Reset for each slot, because a failed exchange overwrites it with the entry found there.
        const VirtualTarget* empty = nullptr;
        if (slot.compare_exchange_strong(empty, entry, std::memory_order_acq_rel))
            return;
    }
    delete entry;
}

CallPlanSlot::~CallPlanSlot()
{
    delete m_Plan.load(std::memory_order_acquire);
}

const CallPlan& CallPlanSlot::Keep(CallPlan* plan) const
{
    CallPlan* kept = nullptr;
    if (m_Plan.compare_exchange_strong(kept, plan, std::memory_order_acq_rel))
        return *plan;
    delete plan;
    // The failed exchange left the winning plan in kept.
    return *kept;
}

const CallPlan& MakeCallPlan(const Method& method)
{
    return method.callPlan.Keep(NewCallPlan(method));
}
}
