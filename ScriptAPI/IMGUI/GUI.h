#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/IMGUI/GUIUtility.h"
#include "ScriptAPI/Math/Rect.h"

namespace corvane
{
class String;
}

namespace KestrumEngine
{
class GUIContent;
class GUIStyle;
class GUI;
class GUISkin;

// Draws the contents of a window, in the window's own coordinates.
class GUIWindowFunction : public System::MulticastDelegate
{
    CORVANE_CLASS(GUIWindowFunction, System::MulticastDelegate)
    void Invoke(int32_t windowID);
};

// Immediate-mode controls, called from a behaviour's OnGUI: a label draws its content, a button
// also reports the tap that lands on it.
class GUI : public corvane::Object
{
    CORVANE_CLASS(GUI, corvane::Object)

    static void Label(Rect position, corvane::String* text, GUIStyle* style);
    static void Label(Rect position, GUIContent* content, GUIStyle* style);
    // True once a press and release inside it completes (or space while it has keyboard focus).
    static bool Button(Rect position, corvane::String* text, GUIStyle* style);
    static bool Button(Rect position, GUIContent* content, GUIStyle* style);
    // A movable panel for this frame, its contents drawn by the function; returns where it is.
    static Rect Window(int32_t id, Rect clientRect, GUIWindowFunction* function, corvane::String* text,
                       GUIStyle* style);
    // The skin controls draw with; null or a destroyed skin selects the default one.
    static GUISkin* get_skin();
    static void set_skin(GUISkin* skin);
    // Marks that a control changed its value in this pass.
    static void set_changed(bool changed);
    // What the engine calls to run a window's function.
    static void CallWindowDelegate(GUIWindowFunction* function, int32_t id, corvane::Object* skin, int32_t forceRect,
                                   float width, float height, GUIStyle* style);

    static inline GUISkin* s_Skin = nullptr;

private:
    static void DoSetSkin(GUISkin* skin);
    static void DoLabel(Rect position, GUIContent* content, void* style);
    static bool DoButton(Rect position, GUIContent* content, void* style);
};
}
