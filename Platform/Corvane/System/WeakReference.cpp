/*
 * Keeps the target behind a collector handle stored in one 32-bit field that is read and replaced
 * atomically. An exchange hands the old handle to a single caller, so the setter that replaced it
 * or the finalizer frees it once, even when several threads set the target together.
 */
#include "Platform/Corvane/System/WeakReference.h"

#include <atomic>

namespace System
{
WeakReference* WeakReference::New(corvane::Object* target)
{
    auto* made = static_cast<WeakReference*>(corvane::NewObject(corvane::ClassOf<WeakReference>()));
    made->set_Target(target);
    return made;
}

corvane::Object* WeakReference::get_Target()
{
    // Zero means no handle, as before the first set or after finalization.
    const auto handle = std::atomic_ref<uint32_t>(m_Handle).load(std::memory_order_acquire);
    return handle != 0 ? corvane::GetGCHandleTarget(handle) : nullptr;
}

void WeakReference::set_Target(corvane::Object* target)
{
    const corvane::GCHandle made = corvane::NewGCHandle(target, corvane::GCHandleKind::kWeak);
    const corvane::GCHandle previous = std::atomic_ref<uint32_t>(m_Handle).exchange(made, std::memory_order_acq_rel);
    corvane::FreeGCHandle(previous);
}

void WeakReference::Finalize()
{
    corvane::FreeGCHandle(std::atomic_ref<uint32_t>(m_Handle).exchange(0, std::memory_order_acq_rel));
}
}

CORVANE_DEFINE_CLASS(System::WeakReference, corvane::CoreLibrary, "System", "WeakReference", corvane::kClassPublic,
                     corvane::WithFinalizer(), CORVANE_FIELD(m_Handle, corvane::kFieldPrivate),
                     CORVANE_METHOD(get_Target), CORVANE_METHOD(set_Target), CORVANE_METHOD(get_IsAlive))
