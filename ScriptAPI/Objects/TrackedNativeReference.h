#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/BaseTypes.h"

#include <cstdint>

namespace KestrumEngine
{
// The base of script objects that stand for engine-owned native objects without instance IDs: they
// hold the native address and compare by it. A reference whose address is zero equals null.
class TrackedNativeReference : public corvane::Object
{
    CORVANE_CLASS(TrackedNativeReference, corvane::Object)

    static bool op_Equality(TrackedNativeReference* lhs, TrackedNativeReference* rhs);
    static bool op_Inequality(TrackedNativeReference* lhs, TrackedNativeReference* rhs)
    {
        return !op_Equality(lhs, rhs);
    }
    static bool op_Implicit(TrackedNativeReference* reference) { return !op_Equality(reference, nullptr); }
    bool Equals(corvane::Object* other) override;
    // The low 32 bits of the address.
    int32_t GetHashCode() override;

    System::IntPtr m_Ptr = nullptr;
};
}
