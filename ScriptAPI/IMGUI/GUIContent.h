#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace corvane
{
class String;
}

namespace KestrumEngine
{
// What an immediate-mode control shows: a text, an image and a tooltip, each optional. Controls
// taking a plain text or image wrap it in one of the shared temporary contents, which the end of
// every GUI pass clears.
class GUIContent : public corvane::Object
{
    CORVANE_CLASS(GUIContent, corvane::Object)
    // Empty text and tooltip, no image.
    static GUIContent* New();
    static GUIContent* New(corvane::String* text);
    // A copy of the other content; null raises NullReferenceException.
    static GUIContent* New(GUIContent* other);
    void Construct();
    void ConstructWithText(corvane::String* text);
    void ConstructCopy(GUIContent* other);

    corvane::String* get_text() { return m_Text; }
    void set_text(corvane::String* text) { m_Text = text; }

    // The shared temporary content holding the text (or image) with an empty tooltip; the next
    // call of the same kind changes it.
    static GUIContent* Temp(corvane::String* text);
    static GUIContent* Temp(corvane::Object* image);
    // Lets the temporary contents drop what the last pass put in them.
    static void ClearStaticCache();
    // The shared empty content.
    static GUIContent* get_none();

    corvane::String* m_Text = nullptr;
    corvane::Object* m_Image = nullptr;
    corvane::String* m_Tooltip = nullptr;

    static inline GUIContent* s_Text = nullptr;
    static inline GUIContent* s_Image = nullptr;
    static inline GUIContent* s_TextImage = nullptr;
    static inline GUIContent* none = nullptr;

private:
    static void Initialize();
};
}
