#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/GCHandles.h"

namespace System
{
// System.WeakReference: reaches its target through a weak handle, so it never keeps it alive; the
// target reads as null once the collector has found it unreachable. The handle is freed when the
// reference itself is finalized.
class WeakReference : public corvane::Object
{
    CORVANE_CLASS(WeakReference, corvane::Object)

public:
    static WeakReference* New(corvane::Object* target);
    corvane::Object* get_Target();
    void set_Target(corvane::Object* target);
    bool get_IsAlive() { return get_Target() != nullptr; }
    void Finalize() override;

private:
    uint32_t m_Handle = 0;
};
}
