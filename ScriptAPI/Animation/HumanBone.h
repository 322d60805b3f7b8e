#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Math/Vector3.h"

namespace corvane
{
class String;
}

namespace KestrumEngine
{
// The rotation limits of a humanoid bone.
struct HumanLimit
{
    CORVANE_VALUE_TYPE(HumanLimit)
    Vector3 m_Min;
    Vector3 m_Max;
    Vector3 m_Center;
    float m_AxisLength;
    bool m_UseDefaultValues;
};

// Which bone of a model stands for which bone of the humanoid, with its limits. It reaches the
// engine with both names as UTF-8 texts.
struct HumanBone
{
    CORVANE_VALUE_TYPE(HumanBone)
    corvane::String* m_BoneName;
    corvane::String* m_HumanName;
    HumanLimit limit;

    corvane::String* get_boneName() const { return m_BoneName; }
    void set_boneName(corvane::String* value) { m_BoneName = value; }
    corvane::String* get_humanName() const { return m_HumanName; }
    void set_humanName(corvane::String* value) { m_HumanName = value; }
};
}
