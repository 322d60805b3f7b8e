/*
 * Packs a style's record pointer, a rectangle and a set of look flags into the form the engine's
 * drawing calls expect. The overloads taking text, an image or nothing turn their input into a
 * content object and meet in the one that takes content and flags. Text selection works out its
 * flags here from the mouse and the current controls. Cursor and selection colours come from the
 * current skin's settings, so those paths need a skin to be set.
 */
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/IMGUI/Event.h"
#include "ScriptAPI/IMGUI/GUIContent.h"
#include "ScriptAPI/IMGUI/GUIScriptTexts.h"
#include "ScriptAPI/IMGUI/GUISettings.h"
#include "ScriptAPI/IMGUI/GUISkin.h"
#include "ScriptAPI/IMGUI/GUIStyle.h"
#include "ScriptAPI/IMGUI/GUIUtility.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Services/Time.h"
#include "ScriptAPI/Textures/Texture.h"

#include <cmath>

// The style's draw calls: the content in the looks the flags choose, or in the looks the engine
// derives from a control's ID.
namespace KestrumEngine
{
namespace
{
// What the engine's draw call reads by reference; the field order is the engine's.
struct DrawArguments
{
    // Receives the style's m_Ptr. Draw fills this struct by position, so moving a field would also
    // send values to the wrong place in that initialiser.
    void* target;
    Rect position;
    int32_t isHover;
    int32_t isActive;
    int32_t isOn;
    int32_t hasKeyboardFocus;
};

// The flags are 32-bit integers holding 0 or 1, not C++ bools, which keeps the field sizes fixed
// for the engine.
struct DrawWithTextSelectionArguments
{
    void* target;
    Rect position;
    int32_t firstSelected;
    int32_t lastSelected;
    Color cursorColor;
    Color selectionColor;
    int32_t isHover;
    int32_t isActive;
    int32_t isOn;
    int32_t hasKeyboardFocus;
    int32_t selectionAsComposition;
};

// Both the current skin and its settings are required. FromName copes with an absent skin, but
// this helper has no substitute to offer.
GUISettings& CurrentSettings()
{
    return corvane::Required(corvane::Required(GUISkin::current).get_settings());
}
}

Color GUIStyle::CursorColorNow()
{
    GUISettings& settings = CurrentSettings();
    float period = settings.get_cursorFlashSpeed();
    // Written as a negated comparison so that NaN as well as negative values select the engine's
    // own flash speed. Zero passes through and means no blinking.
    if (!(period >= 0.0f))
        period = GUISettings::Internal_GetCursorFlashSpeed();
    const float since = Time::get_realtimeSinceStartup() -
                        KS_INTERNAL_CALL("KestrumEngine.GUIStyle::Internal_GetCursorFlashOffset", float())();
    // Testing for zero first avoids dividing by it. With a period of 1 second, 2.3 seconds since
    // the offset leaves 0.3, so the cursor shows; 2.7 leaves 0.7, so it is hidden.
    const bool visible = period == 0.0f || std::fmod(since, period) / period < 0.5f;
    return visible ? settings.get_cursorColor() : Color(0.0f, 0.0f, 0.0f, 0.0f);
}

void GUIStyle::DrawCursor(Rect position, GUIContent* content, int32_t, int32_t characterIndex)
{
    // Other event types return before any settings are read. In the hidden half of the blink the
    // engine is still called, with a fully transparent colour.
    if (corvane::Required(Event::get_current()).get_type() != Event::kRepaint)
        return;
    Color colour = CursorColorNow();
    KS_INTERNAL_CALL("KestrumEngine.GUIStyle::INTERNAL_CALL_Internal_DrawCursor",
                     void(void*, Rect*, GUIContent*, int32_t, Color*))
    (m_Ptr, &position, content, characterIndex, &colour);
}

void GUIStyle::DrawWithTextSelection(Rect position, GUIContent* content, int32_t controlID, int32_t firstSelected,
                                     int32_t lastSelected, bool selectionAsComposition)
{
    Event& event = corvane::Required(Event::get_current());
    // The braces zero the struct. isOn is not assigned below, so it reaches the engine as 0.
    DrawWithTextSelectionArguments arguments{};
    arguments.target = m_Ptr;
    arguments.position = position;
    arguments.firstSelected = firstSelected;
    arguments.lastSelected = lastSelected;
    arguments.cursorColor = CursorColorNow();
    arguments.selectionColor = CurrentSettings().get_selectionColor();
    arguments.isHover = position.Contains(event.get_mousePosition()) ? 1 : 0;
    arguments.isActive = controlID == GUIUtility::get_hotControl() ? 1 : 0;
    // Focus needs both the matching control and the class-wide switch: with highlightKeyboardFocus
    // off, the control that owns the keyboard still sends 0.
    arguments.hasKeyboardFocus = controlID == GUIUtility::get_keyboardControl() && highlightKeyboardFocus ? 1 : 0;
    arguments.selectionAsComposition = selectionAsComposition ? 1 : 0;
    KS_INTERNAL_CALL("KestrumEngine.GUIStyle::Internal_DrawWithTextSelection",
                     void(GUIContent*, DrawWithTextSelectionArguments*))
    (content, &arguments);
}

void GUIStyle::Draw(Rect position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    Draw(position, GUIContent::get_none(), isHover, isActive, on, hasKeyboardFocus);
}

void GUIStyle::Draw(Rect position, corvane::String* text, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    Draw(position, GUIContent::Temp(text), isHover, isActive, on, hasKeyboardFocus);
}

void GUIStyle::Draw(Rect position, Texture* image, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    Draw(position, GUIContent::Temp(image), isHover, isActive, on, hasKeyboardFocus);
}

void GUIStyle::Draw(Rect position, GUIContent* content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    // The struct lives on the stack and is passed by address, so it is valid only for the duration
    // of the call.
    DrawArguments arguments{m_Ptr, position, isHover ? 1 : 0, isActive ? 1 : 0, on ? 1 : 0, hasKeyboardFocus ? 1 : 0};
    KS_INTERNAL_CALL("KestrumEngine.GUIStyle::Internal_Draw", void(GUIContent*, DrawArguments*))(content, &arguments);
}

void GUIStyle::Draw(Rect position, GUIContent* content, int32_t controlID, bool on)
{
    // Null content is logged and nothing is drawn, so the engine call below is reached only with a
    // content object.
    if (content == nullptr)
    {
        Debug::LogError(corvane::String::New(GUIScriptTexts::kNullContentError));
        return;
    }
    KS_INTERNAL_CALL("KestrumEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2",
                     void(void*, Rect*, GUIContent*, int32_t, bool))
    (m_Ptr, &position, content, controlID, on);
}
}
