/*
 * Compares native references by address, with null and a zero address counting as the same value.
 * Equals and the header's inequality and truth tests all go through op_Equality.
 */
#include "ScriptAPI/Objects/TrackedNativeReference.h"

#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

namespace KestrumEngine
{
bool TrackedNativeReference::op_Equality(TrackedNativeReference* lhs, TrackedNativeReference* rhs)
{
    if (lhs == nullptr && rhs == nullptr)
        return true;
    // Null against address 0 is equal; null against address 0x10 is not.
    if (lhs == nullptr)
        return rhs->m_Ptr == nullptr;
    if (rhs == nullptr)
        return lhs->m_Ptr == nullptr;
    return lhs->m_Ptr == rhs->m_Ptr;
}

bool TrackedNativeReference::Equals(corvane::Object* other)
{
    return op_Equality(SoftCast<TrackedNativeReference>(other), this);
}

int32_t TrackedNativeReference::GetHashCode()
{
    // Equal addresses give equal hashes, but addresses that differ only above bit 31 collide:
    // 0x100000010 and 0x10 both give 16.
    return static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(m_Ptr)));
}

CORVANE_DEFINE_CLASS(TrackedNativeReference, KestrumEngineAssembly, "KestrumEngine", "TrackedNativeReference",
                     corvane::kClassPublic | corvane::kClassAbstract, CORVANE_FIELD(m_Ptr, corvane::kFieldPrivate),
                     CORVANE_METHOD(op_Equality), CORVANE_METHOD(op_Inequality), CORVANE_METHOD(op_Implicit),
                     CORVANE_METHOD(Equals), CORVANE_METHOD(GetHashCode))
}
