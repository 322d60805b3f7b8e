/*
 * Binds the script-side culling group to the engine and passes visibility events back to script
 * code. Control runs both ways: Dispose and FinalizerFailure call engine natives by signature
 * string, while SendEvents is entered from the engine and walks a raw event array, calling the
 * group's handler through Invoke. The two directions share the group object, whose m_Ptr decides
 * what the finaliser does and whose m_OnStateChanged decides whether events are delivered.
 */
#include "ScriptAPI/Rendering/CullingGroup.h"

#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Bindings/FinalizerChain.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
void CullingGroupStateChanged::Invoke(CullingGroupEvent event)
{
    // The delegate call takes a list of argument addresses. The address is that of this method's
    // own copy of the event, so it stays valid until Invoke returns.
    void* arguments[] = {&event};
    MulticastDelegate::Invoke(arguments);
}

void CullingGroup::Dispose()
{
    KS_INTERNAL_CALL("KestrumEngine.CullingGroup::Dispose()", void(CullingGroup*))(this);
}

void CullingGroup::FinalizerFailure()
{
    KS_INTERNAL_CALL("KestrumEngine.CullingGroup::FinalizerFailure()", void(CullingGroup*))(this);
}

// Finalisers run on the main thread (the collector only queues them), so freeing the engine's
// group here is as safe as an explicit Dispose.
void CullingGroup::Finalize()
{
    FinalizeThenBase(*this, [this] {
        // A null m_Ptr means there is nothing to report or free, so the native is skipped.
        if (m_Ptr != nullptr)
            FinalizerFailure();
    });
}

void CullingGroup::SendEvents(CullingGroup* group, System::IntPtr events, int32_t count)
{
    if (group == nullptr)
        corvane::Raise(nullptr);
    // Tested after the null check because it reads a field of the group, and before the event
    // pointer is used.
    if (group->m_OnStateChanged == nullptr || count <= 0)
        return;
    const auto* first = static_cast<const CullingGroupEvent*>(events);
    // Indexing steps 8 bytes, so event 2 is read at byte 16. If the handler clears itself on event
    // 0 of 3, events 1 and 2 reach nobody.
    for (int32_t i = 0; i < count; ++i)
    {
        // Read again each time: a handler may replace or clear it.
        if (CullingGroupStateChanged* handler = group->m_OnStateChanged)
            handler->Invoke(first[i]);
    }
}
}

using KestrumEngine::CullingGroup;
using KestrumEngine::CullingGroupEvent;
using KestrumEngine::CullingGroupStateChanged;

// The size given here must match the static_assert in the header. The delegate is registered as
// StateChanged nested in CullingGroup, not under its C++ name.
CORVANE_DEFINE_VALUE_TYPE(CullingGroupEvent, 8, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                          "CullingGroupEvent", corvane::kClassPublic, CORVANE_FIELD(m_Index, corvane::kFieldPrivate),
                          CORVANE_FIELD(m_PrevState, corvane::kFieldPrivate),
                          CORVANE_FIELD(m_ThisState, corvane::kFieldPrivate))
CORVANE_DEFINE_CLASS(CullingGroupStateChanged, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "StateChanged",
                     corvane::kClassNestedPublic | corvane::kClassSealed, corvane::NestedIn<CullingGroup>(),
                     corvane::AbstractMethod<void(CullingGroupEvent)>("Invoke"))
CORVANE_DEFINE_CLASS(CullingGroup, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "CullingGroup",
                     corvane::kClassPublic, CORVANE_FIELD(m_Ptr, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_OnStateChanged, corvane::kFieldPrivate), corvane::WithFinalizer(),
                     CORVANE_METHOD(Dispose), CORVANE_METHOD(FinalizerFailure), CORVANE_METHOD(SendEvents))
