#include "ScriptAPI/IMGUI/GUI.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/IMGUI/GUIContent.h"
#include "ScriptAPI/IMGUI/GUIStyle.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
namespace
{
// A null style reaches the engine as a null pointer, which it refuses.
void* NativeStyleOf(GUIStyle* style)
{
    return style != nullptr ? style->m_Ptr : nullptr;
}
}

void GUI::Label(Rect position, corvane::String* text, GUIStyle* style)
{
    Label(position, GUIContent::New(text), style);
}

void GUI::Label(Rect position, GUIContent* content, GUIStyle* style)
{
    GUIUtility::CheckOnGUI();
    DoLabel(position, content, NativeStyleOf(style));
}

bool GUI::Button(Rect position, corvane::String* text, GUIStyle* style)
{
    return Button(position, GUIContent::New(text), style);
}

bool GUI::Button(Rect position, GUIContent* content, GUIStyle* style)
{
    GUIUtility::CheckOnGUI();
    return DoButton(position, content, NativeStyleOf(style));
}

Rect GUI::Window(int32_t id, Rect clientRect, GUIWindowFunction* function, corvane::String* text, GUIStyle* style)
{
    GUIUtility::CheckOnGUI();
    Rect placed{};
    KS_INTERNAL_CALL("KestrumEngine.GUI::INTERNAL_CALL_DoWindow(System.Int32,KestrumEngine.Rect&,KestrumEngine.GUI/"
                     "WindowFunction,KestrumEngine.GUIContent,KestrumEngine.GUIStyle,KestrumEngine.GUISkin,System."
                     "Boolean,KestrumEngine.Rect&)",
                     void(int32_t, Rect*, GUIWindowFunction*, GUIContent*, GUIStyle*, corvane::Object*, bool, Rect*))
    (id, &clientRect, function, GUIContent::New(text), style, nullptr, true, &placed);
    return placed;
}

void GUI::CallWindowDelegate(GUIWindowFunction* function, int32_t id, corvane::Object*, int32_t, float, float,
                             GUIStyle*)
{
    if (function != nullptr)
        function->Invoke(id);
}

void GUIWindowFunction::Invoke(int32_t windowID)
{
    void* arguments[] = {&windowID};
    MulticastDelegate::Invoke(arguments);
}

void GUI::DoLabel(Rect position, GUIContent* content, void* style)
{
    KS_INTERNAL_CALL("KestrumEngine.GUI::INTERNAL_CALL_DoLabel(KestrumEngine.Rect&,KestrumEngine.GUIContent,System."
                     "IntPtr)",
                     void(Rect*, GUIContent*, void*))
    (&position, content, style);
}

bool GUI::DoButton(Rect position, GUIContent* content, void* style)
{
    return KS_INTERNAL_CALL("KestrumEngine.GUI::INTERNAL_CALL_DoButton(KestrumEngine.Rect&,KestrumEngine.GUIContent,"
                            "System.IntPtr)",
                            bool(Rect*, GUIContent*, void*))(&position, content, style);
}

void GUIUtility::CheckOnGUI()
{
    if (Internal_GetGUIDepth() <= 0)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException",
                                "You can only call GUI functions from inside OnGUI.");
}

int32_t GUIUtility::Internal_GetGUIDepth()
{
    return KS_INTERNAL_CALL("KestrumEngine.GUIUtility::Internal_GetGUIDepth()", int32_t())();
}

CORVANE_DEFINE_CLASS(GUIWindowFunction, KestrumEngineAssembly, "KestrumEngine", "WindowFunction",
                     corvane::kClassNestedPublic | corvane::kClassSealed, corvane::NestedIn<GUI>(),
                     corvane::AbstractMethod<void(int32_t)>("Invoke"))
CORVANE_DEFINE_CLASS(GUI, KestrumEngineAssembly, "KestrumEngine", "GUI", corvane::kClassPublic, CORVANE_METHOD(Window),
                     CORVANE_METHOD(CallWindowDelegate),
                     CORVANE_METHOD_NAMED("Label", static_cast<void (*)(Rect, GUIContent*, GUIStyle*)>(&GUI::Label)),
                     CORVANE_METHOD_NAMED("Button", static_cast<bool (*)(Rect, GUIContent*, GUIStyle*)>(&GUI::Button)))
CORVANE_DEFINE_CLASS(GUIUtility, KestrumEngineAssembly, "KestrumEngine", "GUIUtility", corvane::kClassPublic,
                     CORVANE_METHOD(CheckOnGUI), CORVANE_METHOD(Internal_GetGUIDepth))
}
