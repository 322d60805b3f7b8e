#include "ScriptAPI/IMGUI/GUIStyle.h"

#include "ScriptAPI/Bindings/FinalizerChain.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/IMGUI/GUIContent.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
void GUIStyle::Construct()
{
    KS_INTERNAL_CALL("KestrumEngine.GUIStyle::Init()", void(GUIStyle*))(this);
}

void GUIStyle::Finalize()
{
    FinalizeThenBase(*this, [this] { KS_INTERNAL_CALL("KestrumEngine.GUIStyle::Cleanup()", void(GUIStyle*))(this); });
}

float GUIStyle::CalcHeight(GUIContent* content, float width)
{
    return KS_INTERNAL_CALL(
        "KestrumEngine.GUIStyle::Internal_CalcHeight(System.IntPtr,KestrumEngine.GUIContent,System.Single)",
        float(System::IntPtr, GUIContent*, float))(m_Ptr, content, width);
}

void GUIStyle::CalcMinMaxWidth(GUIContent* content, float* minWidth, float* maxWidth)
{
    KS_INTERNAL_CALL("KestrumEngine.GUIStyle::Internal_CalcMinMaxWidth(System.IntPtr,KestrumEngine.GUIContent,"
                     "System.Single&,System.Single&)",
                     void(System::IntPtr, GUIContent*, float*, float*))
    (m_Ptr, content, minWidth, maxWidth);
}

CORVANE_DEFINE_CLASS(GUIStyle, KestrumEngineAssembly, "KestrumEngine", "GUIStyle",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(m_Ptr, corvane::kFieldPrivate),
                     corvane::WithFinalizer(), CORVANE_METHOD_NAMED(".ctor", &GUIStyle::Construct),
                     CORVANE_METHOD(CalcHeight))
}
