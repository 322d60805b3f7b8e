#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/IMGUI/GUIUtility.h"
#include "ScriptAPI/IMGUI/ObjectStack.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Math/Vector2.h"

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
class TextEditState;

// Draws the contents of a window, in the window's own coordinates.
class GUIWindowFunction : public System::MulticastDelegate
{
    CORVANE_CLASS(GUIWindowFunction, System::MulticastDelegate)
    void Invoke(int32_t windowID);
};

// Immediate-mode controls, called from a behaviour's OnGUI at explicit rectangles: labels, boxes,
// buttons, text fields, sliders, scrollbars, scroll views and windows. A control keeps nothing
// between events except what it stores under its control ID.
class GUI : public corvane::Object
{
    CORVANE_CLASS(GUI, corvane::Object)

    // What one open scroll view keeps between events.
    class ScrollViewState : public corvane::Object
    {
        CORVANE_CLASS(ScrollViewState, corvane::Object)
        Rect position{};
        Rect visibleRect{};
        Rect viewRect{};
        Vector2 scrollPosition{};
        // Set when the wheel moved the position: the next BeginScrollView takes it.
        bool apply = false;
    };

    static void Label(Rect position, corvane::String* text);
    static void Label(Rect position, corvane::String* text, GUIStyle* style);
    static void Label(Rect position, GUIContent* content, GUIStyle* style);
    // Draws on the repaint event only; its control ID is taken on every event.
    static void Box(Rect position, GUIContent* content, GUIStyle* style);
    // True once a press and release inside it completes (or space while it has keyboard focus).
    static bool Button(Rect position, corvane::String* text);
    static bool Button(Rect position, GUIContent* content);
    static bool Button(Rect position, corvane::String* text, GUIStyle* style);
    static bool Button(Rect position, GUIContent* content, GUIStyle* style);
    // True while it is held with the pointer inside.
    static bool DoRepeatButton(Rect position, GUIContent* content, GUIStyle* style, int32_t focusType);
    // An editable text in the caller's content, edited in place; maxLength -1 means no limit.
    static void DoTextField(Rect position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength,
                            GUIStyle* style);
    static void DoTextField(Rect position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength,
                            GUIStyle* style, corvane::String* secureText);
    static void DoTextField(Rect position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength,
                            GUIStyle* style, corvane::String* secureText, char16_t maskChar);
    static float Slider(Rect position, float value, float size, float start, float end, GUIStyle* slider,
                        GUIStyle* thumb, bool horizontal, int32_t id);
    static float HorizontalScrollbar(Rect position, float value, float size, float leftValue, float rightValue,
                                     GUIStyle* style);
    static float VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue,
                                   GUIStyle* style);
    static float Scrollbar(Rect position, float value, float size, float leftValue, float rightValue, GUIStyle* style,
                           GUIStyle* thumb, GUIStyle* leftButton, GUIStyle* rightButton, bool horizontal);
    // True at the press, again after 250 ms, then every 30 ms while held.
    static bool ScrollerRepeatButton(int32_t scrollerID, Rect position, GUIStyle* style);
    static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect);
    static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal,
                                   bool alwaysShowVertical, GUIStyle* horizontalScrollbar, GUIStyle* verticalScrollbar,
                                   GUIStyle* background);
    static void EndScrollView();
    static void EndScrollView(bool handleScrollWheel);
    // A movable panel for this frame, its contents drawn by the function; returns where it is.
    static Rect Window(int32_t id, Rect clientRect, GUIWindowFunction* function, corvane::String* text);
    static Rect Window(int32_t id, Rect clientRect, GUIWindowFunction* function, corvane::String* text,
                       GUIStyle* style);
    static Rect ModalWindow(int32_t id, Rect clientRect, GUIWindowFunction* function, corvane::String* text,
                            GUIStyle* style);
    static Rect DoWindow(int32_t id, Rect clientRect, GUIWindowFunction* function, GUIContent* title, GUIStyle* style,
                         GUISkin* skin, bool forceRectOnLayout);
    static Rect DoModalWindow(int32_t id, Rect clientRect, GUIWindowFunction* function, GUIContent* title,
                              GUIStyle* style, GUISkin* skin);
    // The skin controls draw with; null or a destroyed skin selects the default one.
    static GUISkin* get_skin();
    static void set_skin(GUISkin* skin);
    // Marks that a control changed its value in this pass.
    static void set_changed(bool changed);
    static bool get_usePageScrollbars();
    static void InternalRepaintEditorWindow();
    // What the engine calls to run a window's function.
    static void CallWindowDelegate(GUIWindowFunction* function, int32_t id, GUISkin* skin, int32_t forceRect,
                                   float width, float height, GUIStyle* style);

    // Seconds of the monotonic real-time clock.
    static float get_nextScrollStepTime() { return s_NextScrollStepTime; }
    static void set_nextScrollStepTime(float value) { s_NextScrollStepTime = value; }
    static int32_t get_scrollTroughSide() { return s_ScrollTroughSide; }
    static void set_scrollTroughSide(int32_t value) { s_ScrollTroughSide = value; }
    // The monotonic real time the repeat steps are timed by, in seconds.
    static float Now();
    static int32_t Hint(int32_t which);

    static inline float scrollStepSize = 10.0f;
    static inline int32_t activeScrollerId = 0;
    static inline int32_t touchKeyboardFieldId = -1;
    static inline GUISkin* s_Skin = nullptr;
    static inline ObjectStack* s_ScrollViewStates = nullptr;
    static inline float s_NextScrollStepTime = 0.0f;
    static inline int32_t s_ScrollTroughSide = 0;

    static constexpr float kFirstRepeatDelay = 0.25f;
    static constexpr float kRepeatInterval = 0.03f;

private:
    static void DoSetSkin(GUISkin* skin);
    static void DoLabel(Rect position, GUIContent* content, void* style);
    static bool DoButton(Rect position, GUIContent* content, void* style);
    static ObjectStack& ScrollViewStates();
    static void HandleTouchTextField(Rect position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength,
                                     GUIStyle* style, corvane::String* secureText, char16_t maskChar,
                                     TextEditState& editor);
    static void HandleDesktopTextField(Rect position, int32_t id, GUIContent* content, bool multiline,
                                       int32_t maxLength, GUIStyle* style, TextEditState& editor);
    static corvane::String* GetMaskedText(corvane::String* text, char16_t maskChar);
};
}
