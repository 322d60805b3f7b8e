#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Generics/DictionaryPaths.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

// The built-in style slots in field order.
#define KS_GUISKIN_SLOTS(X)                                                                                            \
    X(box)                                                                                                             \
    X(button)                                                                                                          \
    X(toggle)                                                                                                          \
    X(label)                                                                                                           \
    X(textField)                                                                                                       \
    X(textArea)                                                                                                        \
    X(window)                                                                                                          \
    X(horizontalSlider)                                                                                                \
    X(horizontalSliderThumb)                                                                                           \
    X(verticalSlider)                                                                                                  \
    X(verticalSliderThumb)                                                                                             \
    X(horizontalScrollbar)                                                                                             \
    X(horizontalScrollbarThumb)                                                                                        \
    X(horizontalScrollbarLeftButton)                                                                                   \
    X(horizontalScrollbarRightButton)                                                                                  \
    X(verticalScrollbar)                                                                                               \
    X(verticalScrollbarThumb)                                                                                          \
    X(verticalScrollbarUpButton)                                                                                       \
    X(verticalScrollbarDownButton)                                                                                     \
    X(scrollView)

namespace KestrumEngine
{
class Font;
class GUISettings;
class GUIStyle;

// Called after a skin has become current.
class SkinChangedCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(SkinChangedCallback, System::MulticastDelegate)
    void Invoke();
};

// The styles the immediate-mode GUI draws with: twenty built-in slots, custom styles, a default
// font and the text-editing settings. Styles are found by name, ignoring case, through a cache
// built on first lookup and after every change.
class GUISkin : public ScriptableObject
{
    CORVANE_CLASS(GUISkin, ScriptableObject)
    using StyleSlot = GUIStyle* GUISkin::*;
    static constexpr int32_t kSlotCount = 20;

    void Construct();
    void OnEnable() { Apply(); }

    Font* get_font() { return m_Font; }
    // On the current skin the engine's default font changes at once.
    void set_font(Font* font);
    void SetSlot(StyleSlot slot, GUIStyle* style);
#define KS_GUISKIN_SLOT_PROPERTY(name)                                                                                 \
    GUIStyle* get_##name()                                                                                             \
    {                                                                                                                  \
        return m_##name;                                                                                               \
    }                                                                                                                  \
    void set_##name(GUIStyle* style)                                                                                   \
    {                                                                                                                  \
        SetSlot(&GUISkin::m_##name, style);                                                                            \
    }
    KS_GUISKIN_SLOTS(KS_GUISKIN_SLOT_PROPERTY)
#undef KS_GUISKIN_SLOT_PROPERTY
    corvane::Array<GUIStyle*>* get_customStyles()
    {
        return m_CustomStyles;
    }
    void set_customStyles(corvane::Array<GUIStyle*>* styles);
    GUISettings* get_settings()
    {
        return m_Settings;
    }

    void Apply();
    // The style of that name, or null.
    GUIStyle* FindStyle(corvane::String* name);
    // The style of that name; a missing one is warned about and answered with the red marker.
    GUIStyle* GetStyle(corvane::String* name);
    // Makes this skin the one controls draw with.
    void MakeCurrent();
    // Every style of the lookup cache once (built-in and custom), in the cache's order.
    corvane::Object* GetEnumerator();

    static GUIStyle* GetMissingStyle();

    Font* m_Font = nullptr;
#define KS_GUISKIN_SLOT_FIELD(name) GUIStyle* m_##name = nullptr;
    KS_GUISKIN_SLOTS(KS_GUISKIN_SLOT_FIELD)
#undef KS_GUISKIN_SLOT_FIELD
    corvane::Array<GUIStyle*>* m_CustomStyles = nullptr;
    GUISettings* m_Settings = nullptr;
    // Keyed by the upper-case name: an ordinal lookup that ignores case.
    ObjectDictionary* m_Styles = nullptr;

    static inline GUISkin* current = nullptr;
    static inline SkinChangedCallback* skinChanged = nullptr;
    static inline GUIStyle* missingStyle = nullptr;

private:
    void BuildStyleCache();
};
}
