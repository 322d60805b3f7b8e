#pragma once

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "WidgetKit/Core/EventDelegate.h"

#include <cstdint>

namespace KestrumEngine
{
class GameObject;
class Texture2D;
class TouchScreenKeyboard;
}
class KitTexture;
class UILabel;

// (text so far, index, character) -> the character to insert, 0 to refuse it.
class InputValidator : public System::MulticastDelegate
{
    CORVANE_CLASS(InputValidator, System::MulticastDelegate)
    char16_t Invoke(corvane::String* text, int32_t index, char16_t character);
};

// The kit's text input field: while its object is the event camera's selection it opens the
// on-screen keyboard (or IME composition where there is none) and edits the text its label shows,
// filtering what is typed; it reports changes and submits, and keeps its value in the
// preferences under a key (never a secret one).
class UIInput : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(UIInput, KestrumEngine::CorvaneBehaviour)

    // What the field holds; a secret is shown masked, opened as a secure keyboard and never stored.
    enum class InputKind : int32_t
    {
        PlainText = 0,
        Autocorrected = 1,
        Secret = 2,
    };

    // What the return key does.
    enum class ReturnAction : int32_t
    {
        // A new line on a multi-line label that may take one, else submit.
        ByLabel = 0,
        SubmitText = 1,
        BreakLine = 2,
    };

    // Which characters typing accepts.
    enum class CharFilter : int32_t
    {
        NoFilter = 0,
        Digits = 1,
        DecimalNumber = 2,
        LettersDigits = 3,
        LowerLogin = 4,
        PersonName = 5,
    };

    // The field whose callbacks run, and the field that has the focus.
    static inline UIInput* current = nullptr;
    static inline UIInput* focused = nullptr;
    // The first character shown of a scrolled single-line field.
    static inline int32_t scrollStart = 0;
    static inline corvane::String* lastComposition = nullptr;
    static inline KestrumEngine::TouchScreenKeyboard* keyboard = nullptr;
    static inline bool awaitingKeyboard = false;

    // Properties.
    corvane::String* get_value();
    void set_value(corvane::String* text);
    // Obsolete aliases, kept with their messages.
    corvane::String* get_text() { return get_value(); }
    void set_text(corvane::String* text) { set_value(text); }
    bool get_isSelected() { return focused == this; }
    void set_isSelected(bool value);
    bool get_selected() { return get_isSelected(); }
    void set_selected(bool value) { set_isSelected(value); }
    corvane::String* get_placeholderText();
    void set_placeholderText(corvane::String* text);
    bool get_keyboardTextHidden();
    int32_t get_caretIndex();
    void set_caretIndex(int32_t index);
    int32_t get_selectionFrom();
    void set_selectionFrom(int32_t index);
    int32_t get_selectionTo() { return get_caretIndex(); }
    void set_selectionTo(int32_t index) { set_caretIndex(index); }
    KitTexture* get_caret() { return caretWidget; }

    // The event camera's events.
    void OnSelectionChange(bool selected);
    void OnPointerPress(bool pressed);
    void OnDragMove(KestrumEngine::Vector2 delta);

    // Editing.
    void EnsureInit();
    virtual void InsertText(corvane::String* text);
    void DeleteBack();
    void SubmitValue();
    void NotifyChange();
    void Unfocus() { set_isSelected(false); }
    void SaveNow() { StoreValue(get_value()); }
    corvane::String* TextBeforeSelection();
    corvane::String* TextAfterSelection();
    corvane::String* SelectedText();
    int32_t CharacterUnderPointer();

    // Filtering, display and storage (UIInputDisplay.cpp).
    char16_t FilterChar(corvane::String* text, int32_t index, char16_t character);
    corvane::String* FilterText(corvane::String* text);
    void RefreshDisplay();
    void StoreValue(corvane::String* text);
    void RestoreValue();
    void PinLabelLeft();
    void PinLabelRight();
    void ResetLabelPivot();
    virtual void HideOverlay();

    // Engine messages.
    void Start();
    void Update();
    void OnDisable() { HideOverlay(); }

    UILabel* targetLabel = nullptr;
    int32_t inputKind = static_cast<int32_t>(InputKind::PlainText);
    int32_t returnKeyAction = static_cast<int32_t>(ReturnAction::ByLabel);
    int32_t keyboardKind = 0;
    bool hideKeyboardText = false;
    bool selectAllOnFocus = true;
    int32_t charFilter = static_cast<int32_t>(CharFilter::NoFilter);
    int32_t maxChars = 0;
    corvane::String* prefsKey = nullptr;
    KestrumEngine::GameObject* tabTarget = nullptr;
    KestrumEngine::Color typingColour{1.0f, 1.0f, 1.0f, 1.0f};
    KestrumEngine::Color caretColour{1.0f, 1.0f, 1.0f, 0.8f};
    KestrumEngine::Color selectionColour{1.0f, 0.8745098f, 0.5529412f, 0.5f};
    EventDelegate::List* submitCallbacks = EventDelegate::List::New();
    EventDelegate::List* changeCallbacks = EventDelegate::List::New();
    InputValidator* validator = nullptr;
    corvane::String* currentText = nullptr;
    corvane::String* placeholderText = corvane::String::Empty();
    KestrumEngine::Color placeholderColour{1.0f, 1.0f, 1.0f, 1.0f};
    float labelStartX = 0.0f;
    bool needsInit = true;
    int32_t labelPivot = 0;
    bool loadSaved = true;
    int32_t selStart = 0;
    int32_t selEnd = 0;
    KitTexture* highlightWidget = nullptr;
    KitTexture* caretWidget = nullptr;
    KestrumEngine::Texture2D* whiteTexture = nullptr;
    float nextBlinkTime = 0.0f;
    float lastLabelAlpha = 0.0f;
    corvane::String* keyboardEcho = corvane::String::Empty();
    int32_t selectFrame = -1;

    // The text of a hidden keyboard line that tells a typed character from a backspace.
    static constexpr const char16_t kKeyboardSentinel[] = u"|";

private:
    bool IsLive();
    bool IsSecret() { return inputKind == static_cast<int32_t>(InputKind::Secret); }
    void BeginEditing();
    void EndEditing();
    void OpenInput();
    void TransferText();
    void HandleReturnKey();
    bool AppendFiltered(corvane::String*& result, char16_t character);
    KitTexture* PrepareOverlay(KitTexture* widget, const char* name);
};
CORVANE_DECLARE_ENUM(UIInput::InputKind)
CORVANE_DECLARE_ENUM(UIInput::ReturnAction)
CORVANE_DECLARE_ENUM(UIInput::CharFilter)
