// The text field of GUI: the touch path (an on-screen keyboard whose text is copied back on
// repaint) and the desktop path (mouse and keys edit the text in place).

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/IMGUI/Event.h"
#include "ScriptAPI/IMGUI/GUI.h"
#include "ScriptAPI/IMGUI/GUIContent.h"
#include "ScriptAPI/IMGUI/GUIScriptSupport.h"
#include "ScriptAPI/IMGUI/GUISettings.h"
#include "ScriptAPI/IMGUI/GUISkin.h"
#include "ScriptAPI/IMGUI/GUIStyle.h"
#include "ScriptAPI/IMGUI/GUIUtility.h"
#include "ScriptAPI/IMGUI/TextEditState.h"
#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/Input/TouchScreenKeyboard.h"
#include "ScriptAPI/Text/Font.h"

#include <string>

namespace KestrumEngine
{
namespace
{
constexpr int32_t kTabKey = 9;
constexpr char16_t kNewline = u'\n';

// Gives the same editor for the same control ID from one event to the next, which is how cursor
// and selection outlive a single call. GetStateObject makes the editor on first use, or when the
// ID holds an object of another class.
TextEditState& TextFieldEditorOf(int32_t id)
{
    corvane::Object* found = GUIUtility::GetStateObject(System::Type::From(TextEditState::CorvaneStaticClass()), id);
    if (found == nullptr || &found->GetClass() != &TextEditState::CorvaneStaticClass())
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidCastException", "TextEditState");
    return *static_cast<TextEditState*>(found);
}

// A negative maxLength means no limit, and null passes through. With maxLength 5, "abcdefg"
// becomes "abcde"; with 0 any text becomes empty.
corvane::String* CutToMaxLength(corvane::String* text, int32_t maxLength)
{
    if (maxLength >= 0 && text != nullptr && text->get_Length() > maxLength)
        return text->Substring(0, maxLength);
    return text;
}

// Looks in the style first and then in the current skin. Presence is asked through op_Implicit
// rather than a pointer test, and a font that fails it comes back as null, so the caller needs
// only a null check.
Font* TextFieldFont(GUIStyle& style)
{
    Font* font = style.get_font();
    if (!KestrumEngine::Object::op_Implicit(font))
        font = corvane::Required(GUI::s_Skin).get_font();
    return KestrumEngine::Object::op_Implicit(font) ? font : nullptr;
}
}

void GUI::DoTextField(Rect position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength,
                      GUIStyle* style)
{
    DoTextField(position, id, content, multiline, maxLength, style, nullptr);
}

void GUI::DoTextField(Rect position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength,
                      GUIStyle* style, corvane::String* secureText)
{
    DoTextField(position, id, content, multiline, maxLength, style, secureText, u'\0');
}

void GUI::DoTextField(Rect position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength,
                      GUIStyle* style, corvane::String* secureText, char16_t maskChar)
{
    GUIContent& field = corvane::Required(content);
    // Cut before the text reaches the editor, so that editing starts from a text within the limit.
    field.set_text(CutToMaxLength(field.get_text(), maxLength));
    GUIUtility::CheckOnGUI();
    TextEditState& editor = TextFieldEditorOf(id);
    // The editor outlives the event, so the text, position, style and ID are handed over again on
    // each call before a handler reads them.
    editor.set_text(field.get_text());
    editor.set_position(position);
    editor.style = &corvane::Required(style);
    editor.multiline = multiline;
    editor.controlId = id;
    editor.DetectFocusChange();
    if (TouchScreenKeyboard::get_isSupported())
        HandleTouchTextField(position, id, content, multiline, maxLength, style, secureText, maskChar, editor);
    else
        HandleDesktopTextField(position, id, content, multiline, maxLength, style, editor);
    // Runs after the handler has moved the cursor or changed the text, and also when the handler
    // returned early.
    editor.UpdateScrollOffsetIfNeeded();
}

void GUI::HandleTouchTextField(Rect position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength,
                               GUIStyle* style, corvane::String* secureText, char16_t maskChar, TextEditState& editor)
{
    Event& current = gui_script::CurrentEvent();
    const int32_t type = current.GetTypeForControl(id);
    if (type == Event::kMouseDown)
    {
        if (!position.Contains(current.get_mousePosition()))
            return;
        GUIUtility::set_hotControl(id);
        // touchKeyboardFieldId is the field that last opened a keyboard, or -1 for none. If field
        // 7 is pressed while field 3 holds it, field 3 loses its reference and stops copying
        // keyboard text on repaint.
        if (touchKeyboardFieldId != -1 && touchKeyboardFieldId != id)
            TextFieldEditorOf(touchKeyboardFieldId).onScreenKeyboard = nullptr;
        touchKeyboardFieldId = id;
        if (GUIUtility::get_keyboardControl() != id)
            GUIUtility::set_keyboardControl(id);
        // Secure text, when given, is what the keyboard starts with in place of the content, and
        // it also turns on the last argument.
        editor.onScreenKeyboard =
            TouchScreenKeyboard::Open(secureText != nullptr ? secureText : content->get_text(),
                                      TouchScreenKeyboardType::Default, true, multiline, secureText != nullptr);
        current.Use();
        return;
    }
    if (type != Event::kRepaint)
        return;
    if (editor.onScreenKeyboard != nullptr)
    {
        auto* keyboard = static_cast<TouchScreenKeyboard*>(editor.onScreenKeyboard);
        // The keyboard was opened without the length limit, so its text is cut on each copy.
        content->set_text(CutToMaxLength(keyboard->get_text(), maxLength));
        if (keyboard->get_done())
        {
            // The last text was copied just above, so the keyboard can be let go. The change is
            // reported here, once, and not while the user is still typing.
            editor.onScreenKeyboard = nullptr;
            set_changed(true);
        }
    }
    // The mask is put in the content for drawing alone. The real text goes back afterwards;
    // otherwise the caller would read mask characters as the field's value.
    corvane::String* kept = content->get_text();
    if (secureText != nullptr)
        content->set_text(GetMaskedText(kept, maskChar));
    style->Draw(position, content, id, false);
    content->set_text(kept);
}

// Builds a string of the same length from the mask character: "abc" with '*' gives "***", and null
// gives an empty string. On events other than repaint and mouse down the text comes back unmasked.
corvane::String* GUI::GetMaskedText(corvane::String* text, char16_t maskChar)
{
    const int32_t type = gui_script::CurrentEvent().get_type();
    if (type != Event::kRepaint && type != Event::kMouseDown)
        return text;
    const std::u16string masked(static_cast<size_t>(text != nullptr ? text->get_Length() : 0), maskChar);
    return corvane::String::NewUtf16(masked.data(), masked.size());
}

// Leaving the switch by break reaches the shared end, which turns on text input for the focused
// field and copies an edit back. Leaving by return skips both, and the event stays unused.
void GUI::HandleDesktopTextField(Rect position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength,
                                 GUIStyle* style, TextEditState& editor)
{
    Event& current = gui_script::CurrentEvent();
    bool changed = false;
    switch (current.GetTypeForControl(id))
    {
    case Event::kMouseDown:
        if (position.Contains(current.get_mousePosition()))
        {
            // The hot control lets the field follow the drag and the release even outside its
            // rectangle, while the keyboard control sends it the keys.
            GUIUtility::set_hotControl(id);
            GUIUtility::set_keyboardControl(id);
            editor.hasFocus = true;
            editor.MoveCursorToPosition(current.get_mousePosition());
            GUISettings* settings = corvane::Required(s_Skin).get_settings();
            const int32_t clicks = current.get_clickCount();
            // The cursor was placed under the pointer first, so the word or paragraph is chosen
            // from there. Four or more clicks only place the cursor.
            if (clicks == 2 && settings->get_doubleClickSelectsWord())
            {
                editor.SelectCurrentWord();
                editor.SetDragSnap(0);
                editor.SetDragSelectsWholeWords(true);
            }
            else if (clicks == 3 && settings->get_tripleClickSelectsLine())
            {
                editor.SelectCurrentParagraph();
                editor.SetDragSelectsWholeWords(true);
                editor.SetDragSnap(1);
            }
            current.Use();
        }
        break;
    case gui_script::kMouseUpType:
        // Only the field that took the press answers the release; setting 0 frees the hot control
        // for others.
        if (GUIUtility::get_hotControl() == id)
        {
            editor.SetDragSelectsWholeWords(false);
            GUIUtility::set_hotControl(0);
            current.Use();
        }
        break;
    case Event::kMouseDrag:
        if (GUIUtility::get_hotControl() == id)
        {
            if (current.get_shift())
                editor.MoveCursorToPosition(current.get_mousePosition());
            else
                editor.SelectToPosition(current.get_mousePosition());
            current.Use();
        }
        break;
    case Event::kKeyDown:
    {
        if (GUIUtility::get_keyboardControl() != id)
            return;
        // The editor gets the key first. If it takes the key, the character is not inserted as
        // well; the text copied here is still uncut, and the shared end cuts it.
        if (editor.HandleKeyEvent(&current))
        {
            current.Use();
            changed = true;
            content->set_text(editor.get_text());
            break;
        }
        const char16_t character = current.get_character();
        // Tab can arrive as a key code or as a character. Both leave the event unused, so that
        // other code can act on it.
        if (current.get_keyCode() == kTabKey || character == u'\t')
            return;
        // Enter in a single-line field is left unused for other code, but with Alt held it goes on
        // and inserts a newline.
        if (character == kNewline && !multiline && !current.get_alt())
            return;
        // With no font anywhere the engine's built-in one draws: every printable character goes.
        Font* font = TextFieldFont(*style);
        const bool drawable =
            font != nullptr ? font->HasCharacter(character) : character >= u' ' && character != u'\x7f';
        // A newline is accepted whatever the font says, since a font need not have a glyph for it.
        if (drawable || character == kNewline)
        {
            editor.Insert(character);
            changed = true;
        }
        else if (character == u'\0')
        {
            // A zero character is a key event that carries no text. If an input method is
            // composing, the selection is removed so that the composition can take its place.
            corvane::String* composition = Input::get_compositionString();
            if (composition != nullptr && composition->get_Length() > 0)
            {
                editor.ReplaceSelection(corvane::String::Empty());
                changed = true;
            }
            current.Use();
        }
        break;
    }
    case Event::kRepaint:
        if (GUIUtility::get_keyboardControl() != id)
            style->Draw(position, content, id, false);
        else
            editor.DrawCursor(content->get_text());
        break;
    default: break;
    }
    // Asked again after the switch, because a mouse down may have just given this field the
    // keyboard.
    if (GUIUtility::get_keyboardControl() == id)
        GUIUtility::set_textFieldInput(true);
    if (changed)
    {
        set_changed(true);
        // The editor may hold more than the limit until the next call sets its text again. With
        // maxLength 3, typing d after "abc" leaves "abcd" in the editor and "abc" in the content.
        content->set_text(CutToMaxLength(editor.get_text(), maxLength));
        current.Use();
    }
}
}
