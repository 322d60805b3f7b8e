#pragma once

#include "Platform/Corvane/System/BaseTypes.h"
#include "Platform/Corvane/System/Delegate.h"

#include <cstdint>

namespace KestrumEngine
{
// One change of a bounding sphere's visibility state, as the engine reports it (8 bytes apart in
// the engine's arrays).
struct CullingGroupEvent
{
    CORVANE_VALUE_TYPE(CullingGroupEvent)
    int32_t m_Index;
    uint8_t m_PrevState;
    uint8_t m_ThisState;
};
static_assert(sizeof(CullingGroupEvent) == 8);

class CullingGroup;

// Told of each state change of a culling group.
class CullingGroupStateChanged : public System::MulticastDelegate
{
    CORVANE_CLASS(CullingGroupStateChanged, System::MulticastDelegate)
    void Invoke(CullingGroupEvent event);
};

// A visibility query the engine runs during culling. Script code disposes it from the main
// thread; a group the collector finds undisposed is reported and freed by its finaliser.
class CullingGroup : public corvane::Object
{
    CORVANE_CLASS(CullingGroup, corvane::Object)
    System::IntPtr m_Ptr = nullptr;
    CullingGroupStateChanged* m_OnStateChanged = nullptr;

    void Dispose();
    void FinalizerFailure();
    void Finalize() override;
    // Called by the engine by name with the events of one culling pass: the handler once per
    // event, in order; nothing without a handler. A null group raises the null-reference exception.
    static void SendEvents(CullingGroup* group, System::IntPtr events, int32_t count);
};
}
