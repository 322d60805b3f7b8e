#include "ScriptAPI/IMGUI/GUI.h"

#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/IMGUI/GUIContent.h"
#include "ScriptAPI/IMGUI/GUISkin.h"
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
    Label(position, GUIContent::Temp(text), style);
}

void GUI::Label(Rect position, GUIContent* content, GUIStyle* style)
{
    GUIUtility::CheckOnGUI();
    DoLabel(position, content, NativeStyleOf(style));
}

bool GUI::Button(Rect position, corvane::String* text, GUIStyle* style)
{
    return Button(position, GUIContent::Temp(text), style);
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

GUISkin* GUI::get_skin()
{
    GUIUtility::CheckOnGUI();
    return s_Skin;
}

void GUI::set_skin(GUISkin* skin)
{
    GUIUtility::CheckOnGUI();
    DoSetSkin(skin);
}

void GUI::DoSetSkin(GUISkin* skin)
{
    if (!KestrumEngine::Object::op_Implicit(skin))
        skin = GUIUtility::GetDefaultSkin();
    s_Skin = skin;
    corvane::Required(skin).MakeCurrent();
}

void GUI::set_changed(bool changed)
{
    KS_INTERNAL_CALL("KestrumEngine.GUI::set_changed(System.Boolean)", void(uint8_t))(changed ? 1 : 0);
}

CORVANE_DEFINE_CLASS(GUIWindowFunction, KestrumEngineAssembly, "KestrumEngine", "WindowFunction",
                     corvane::kClassNestedPublic | corvane::kClassSealed, corvane::NestedIn<GUI>(),
                     corvane::AbstractMethod<void(int32_t)>("Invoke"))
CORVANE_DEFINE_CLASS(GUI, KestrumEngineAssembly, "KestrumEngine", "GUI", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(s_Skin, corvane::kFieldPrivate), CORVANE_METHOD(get_skin),
                     CORVANE_METHOD(set_skin), CORVANE_METHOD(set_changed), CORVANE_METHOD(Window),
                     CORVANE_METHOD(CallWindowDelegate),
                     CORVANE_METHOD_NAMED("Label", static_cast<void (*)(Rect, GUIContent*, GUIStyle*)>(&GUI::Label)),
                     CORVANE_METHOD_NAMED("Button", static_cast<bool (*)(Rect, GUIContent*, GUIStyle*)>(&GUI::Button)))
}
