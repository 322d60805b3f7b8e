/*
 * Registers the humanoid bone mapping and its rotation limits with the runtime; the accessors of
 * the two names are inline in the header, so no logic runs here.
 */
#include "ScriptAPI/Animation/HumanBone.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

using namespace KestrumEngine;
using corvane::kFieldPrivate;
using corvane::kFieldPublic;

// HumanLimit lists private fields and no methods. Its size of 44 is part of the 64 of HumanBone:
// two 8-byte pointers and the limit make 60, rounded up to pointer alignment.
CORVANE_DEFINE_VALUE_TYPE(HumanLimit, 44, KestrumEngineAssembly, "KestrumEngine", "HumanLimit",
                          corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(m_Min, kFieldPrivate),
                          CORVANE_FIELD(m_Max, kFieldPrivate), CORVANE_FIELD(m_Center, kFieldPrivate),
                          CORVANE_FIELD(m_AxisLength, kFieldPrivate), CORVANE_FIELD(m_UseDefaultValues, kFieldPrivate))

CORVANE_DEFINE_VALUE_TYPE(HumanBone, 64, KestrumEngineAssembly, "KestrumEngine", "HumanBone",
                          corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(m_BoneName, kFieldPrivate),
                          CORVANE_FIELD(m_HumanName, kFieldPrivate), CORVANE_FIELD(limit, kFieldPublic),
                          CORVANE_METHOD(get_boneName), CORVANE_METHOD(set_boneName), CORVANE_METHOD(get_humanName),
                          CORVANE_METHOD(set_humanName))
