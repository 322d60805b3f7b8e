/*
 * Gives BoneWeight its hash and equality and describes it to the script runtime. Both methods read
 * the same eight fields, four bone indices and four weights, and both depend on which slot a value
 * sits in.
 */
#include "ScriptAPI/Rendering/BoneWeight.h"

#include "Platform/Corvane/Object.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Math/ValueHashing.h"

namespace KestrumEngine
{
int32_t BoneWeight::GetHashCode() const
{
    // The different shifts make a weight's slot matter: 1.0, bits 0x3F800000, contributes
    // 0xF0000000 as the first weight but 0x03F80000 as the third.
    return CombineHashes(m_BoneIndex0, m_BoneIndex1, m_BoneIndex2, m_BoneIndex3) ^
           HashShiftLeft(FloatHash(m_Weight0), 5) ^ HashShiftLeft(FloatHash(m_Weight1), 4) ^
           (FloatHash(m_Weight2) >> 4) ^ (FloatHash(m_Weight3) >> 3);
}

bool BoneWeight::Equals(corvane::Object* other) const
{
    // The null test must come first, since the class is read through the pointer. Only an exact
    // class match may reach the unboxing cast below.
    if (other == nullptr || &other->GetClass() != &corvane::ClassOf<BoneWeight>())
        return false;
    const BoneWeight& that = *static_cast<const BoneWeight*>(corvane::Unbox(other));
    // Slots are compared in order, so bones 1, 2, 0, 0 and 2, 1, 0, 0 differ even when each bone
    // keeps its weight.
    if (m_BoneIndex0 != that.m_BoneIndex0 || m_BoneIndex1 != that.m_BoneIndex1 || m_BoneIndex2 != that.m_BoneIndex2 ||
        m_BoneIndex3 != that.m_BoneIndex3)
        return false;
    // The weights as a 4-vector under Vector4.Equals: component by component, NaN equal to NaN.
    return FloatEquals(m_Weight0, that.m_Weight0) && FloatEquals(m_Weight1, that.m_Weight1) &&
           FloatEquals(m_Weight2, that.m_Weight2) && FloatEquals(m_Weight3, that.m_Weight3);
}
}

using namespace KestrumEngine;
using corvane::kFieldPrivate;

// The 32 is eight four-byte fields, the size the header asserts; a new field changes both and
// needs its own entry here.
CORVANE_DEFINE_VALUE_TYPE(BoneWeight, 32, KestrumEngineAssembly, "KestrumEngine", "BoneWeight",
                          corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(m_Weight0, kFieldPrivate),
                          CORVANE_FIELD(m_Weight1, kFieldPrivate), CORVANE_FIELD(m_Weight2, kFieldPrivate),
                          CORVANE_FIELD(m_Weight3, kFieldPrivate), CORVANE_FIELD(m_BoneIndex0, kFieldPrivate),
                          CORVANE_FIELD(m_BoneIndex1, kFieldPrivate), CORVANE_FIELD(m_BoneIndex2, kFieldPrivate),
                          CORVANE_FIELD(m_BoneIndex3, kFieldPrivate), CORVANE_METHOD(get_weightA),
                          CORVANE_METHOD(set_weightA), CORVANE_METHOD(get_weightB), CORVANE_METHOD(get_weightC),
                          CORVANE_METHOD(get_weightD), CORVANE_METHOD(get_boneA), CORVANE_METHOD(set_boneA),
                          CORVANE_METHOD(get_boneB), CORVANE_METHOD(get_boneC), CORVANE_METHOD(get_boneD),
                          CORVANE_METHOD(GetHashCode), CORVANE_METHOD(Equals))
