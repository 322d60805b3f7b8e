#pragma once

#include "Platform/Corvane/DeclarationKit.h"

#include <cstdint>

namespace corvane
{
class Object;
}

namespace KestrumEngine
{
// The skinning of one vertex: four weights, then the four bones they weigh. Meshes take arrays of
// it as they are, 32 bytes a record.
struct BoneWeight
{
    CORVANE_VALUE_TYPE(BoneWeight)
    float m_Weight0;
    float m_Weight1;
    float m_Weight2;
    float m_Weight3;
    int32_t m_BoneIndex0;
    int32_t m_BoneIndex1;
    int32_t m_BoneIndex2;
    int32_t m_BoneIndex3;

    float get_weightA() const { return m_Weight0; }
    void set_weightA(float value) { m_Weight0 = value; }
    float get_weightB() const { return m_Weight1; }
    float get_weightC() const { return m_Weight2; }
    float get_weightD() const { return m_Weight3; }
    int32_t get_boneA() const { return m_BoneIndex0; }
    void set_boneA(int32_t value) { m_BoneIndex0 = value; }
    int32_t get_boneB() const { return m_BoneIndex1; }
    int32_t get_boneC() const { return m_BoneIndex2; }
    int32_t get_boneD() const { return m_BoneIndex3; }

    // The bones' and the weights' bit patterns, shifted apart and combined; all zero gives 0.
    int32_t GetHashCode() const;
    // A boxed BoneWeight with the same bones in order and the same four weights (each compared as
    // the vector equality of Vector4.Equals does).
    bool Equals(corvane::Object* other) const;
};
static_assert(sizeof(BoneWeight) == 32);
}
