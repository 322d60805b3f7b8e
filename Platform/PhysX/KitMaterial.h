#pragma once

#include <cstdint>

// Surface properties shared by shapes: friction, restitution and how two surfaces combine them.
namespace kit3d
{
enum class CombineMode : int32_t
{
    eAVERAGE = 0,
    eMIN = 1,
    eMULTIPLY = 2,
    eMAX = 3,
};

class Material
{
public:
    Material(float staticFriction, float dynamicFriction, float restitution);

    // Non-finite or negative values are refused (reported, ignored).
    void setDynamicFriction(float value);
    void setStaticFriction(float value);
    // Restitution lies in 0..1.
    void setRestitution(float value);
    void setFrictionCombineMode(CombineMode mode);
    void setRestitutionCombineMode(CombineMode mode);
    float getDynamicFriction() const { return m_DynamicFriction; }
    float getStaticFriction() const { return m_StaticFriction; }
    float getRestitution() const { return m_Restitution; }
    CombineMode getFrictionCombineMode() const { return m_FrictionCombine; }
    CombineMode getRestitutionCombineMode() const { return m_RestitutionCombine; }
    void release();

private:
    float m_StaticFriction;
    float m_DynamicFriction;
    float m_Restitution;
    CombineMode m_FrictionCombine = CombineMode::eAVERAGE;
    CombineMode m_RestitutionCombine = CombineMode::eAVERAGE;
};

// The value two materials give a contact: the stronger combine mode of the two wins.
float CombineMaterialValues(float a, float b, CombineMode modeA, CombineMode modeB);
}
