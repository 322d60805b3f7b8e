#pragma once

#include "Platform/Shell/ViewTree.h"

#include <cstdint>
#include <string>
#include <vector>

// What a script asks of the on-screen keyboard when it opens it.
struct KeyboardShowParams
{
    const char* text = nullptr; // null: empty
    const char* placeholder = nullptr;
    int64_t keyboardType = 0;
    int64_t autocorrectionType = 0;
    int64_t appearance = 0;
    bool multiline = false;
    bool secure = false;
};

// How typed text is shaped and which keys the keyboard offers.
struct TextInputTraits
{
    int64_t keyboardType = 0;
    int64_t autocorrectionType = 0;
    bool secure = false;
    int64_t appearance = 0;
    // 0 none, 2 sentences.
    int64_t capitalisation = 0;
    // 0 default, 9 done.
    int64_t returnKeyType = 0;
};

// A one-line field or a multi-line text area; it takes its own touches. The text is never logged:
// it may be secure.
class TextInputView : public shell::View
{
public:
    explicit TextInputView(const shell::Rect& frame) : View(frame) { SetHandlesOwnTouches(true); }
    std::string text;
    std::string placeholder;
    TextInputTraits traits;
};

// A bar above the keyboard: the wrapped input (when there is one), then Done and Cancel. Touches
// on the bar itself never reach the game.
class KeyboardToolbar : public shell::View
{
public:
    enum class Item
    {
        kWrappedView,
        kDone,
        kCancel,
    };
    using View::View;
    std::vector<Item> items;
};

// The one keyboard controller of the process: shows the system keyboard with an edit line and a
// Done/Cancel toolbar above it, follows the keyboard's appearance, and keeps the text, the
// done/canceled outcome and the screen area the keyboard covers. Main thread only.
class KeyboardDelegate
{
public:
    // 0 opened, not yet shown; 1 shown; 2 hidden by request; 3 hidden by the system.
    enum VisibleState : int32_t
    {
        kOpened = 0,
        kShown = 1,
        kHiddenByRequest = 2,
        kHiddenBySystem = 3,
    };

    // Creates the instance at launch, lets a scene load close the keyboard and the frame show a
    // keyboard a script opened; an assertion when the instance exists already.
    static void Initialize();
    // The instance, created on first use.
    static KeyboardDelegate& Instance();
    // The instance when it exists.
    static KeyboardDelegate* InstanceIfAny();
    // Removes the instance (process end and tests).
    static void Destroy();
    // Hide the keyboard around an interface rotation and show it again after.
    static void StartReorientation();
    static void FinishReorientation();

    KeyboardDelegate();
    ~KeyboardDelegate();
    KeyboardDelegate(const KeyboardDelegate&) = delete;
    KeyboardDelegate& operator=(const KeyboardDelegate&) = delete;

    void setKeyboardParams(const KeyboardShowParams& params);
    void show();
    void hide();
    void showUI();
    void hideUI();
    void systemHideKeyboard();
    void updateInputHidden();
    void positionInput(const shell::Rect& keyboard, double x, double y);
    shell::Rect queryArea() const;
    std::string getText() const;
    void setText(const std::string& text);
    void shouldHideInput(bool hide);
    bool active() const;
    bool done() const { return m_Done; }
    bool canceled() const { return m_Canceled; }
    int32_t visibleState() const { return m_VisibleState; }
    void setVisibleState(int32_t state) { m_VisibleState = state; }

    // The system keyboard's notifications, with its end frame in window coordinates.
    void keyboardDidShow(const shell::Rect& endFrame);
    void keyboardWillHide();
    void keyboardDidHide();
    void keyboardDidChangeFrame(const shell::Rect& endFrame);
    // The toolbar's and the field's actions.
    void textInputDone();
    void textInputCancel();
    bool textFieldShouldReturn();
    // False, changing nothing, when the one-line field would receive an emoji.
    bool textFieldShouldChangeCharacters(const std::string& replacement);

    // Typing into the active input: the text goes through the field's filter; "\n" in the field
    // ends input as the return key does.
    void insertText(const std::string& utf8);

    bool isInputHidden() const { return m_InputHidden; }
    bool isRotating() const { return m_Rotating; }
    int64_t requestedKeyboardType() const { return m_KeyboardType; }
    TextInputView& textField() { return m_TextField; }
    TextInputView& textView() { return m_TextView; }
    KeyboardToolbar& fieldToolbar() { return m_FieldToolbar; }
    shell::View* editView() const { return m_EditView; }
    TextInputView* inputView() const { return m_InputView; }

private:
    void setTextInputTraits(TextInputView& input, const KeyboardShowParams& params, int64_t capitalisation);
    // A keyboard frame in the main view's coordinates.
    shell::Rect toMainView(const shell::Rect& windowFrame) const;

    TextInputView m_TextView;
    KeyboardToolbar m_ViewToolbar;
    TextInputView m_TextField;
    KeyboardToolbar m_FieldToolbar;
    TextInputView* m_InputView = nullptr;
    shell::View* m_EditView = nullptr;
    shell::Rect m_Area;
    std::string m_InitialText;
    int64_t m_KeyboardType = 0;
    bool m_Multiline = false;
    bool m_InputHidden = false;
    bool m_Done = false;
    bool m_Canceled = false;
    bool m_Rotating = false;
    int32_t m_VisibleState = kOpened;
};

// The keyboard as the engine reaches it. Calls before the instance exists are ignored (queries
// answer false), except those that create it: SetParams, ClearVisibleState, SetText, GetText.
void KeyboardSetParams(int32_t type, bool autocorrection, bool multiline, bool secure, bool alert, const char* text,
                       const char* placeholder);
void KeyboardClearVisibleState();
void KeyboardShow();
void KeyboardHide();
void KeyboardSetText(const char* text);
std::string KeyboardGetText();
bool KeyboardIsActive();
bool KeyboardIsDone();
bool KeyboardWasCanceled();
void KeyboardSetInputHidden(bool hidden);
// Text typed by the user, as the host's text events deliver it.
void KeyboardInjectText(const char* utf8);

// The host's on-screen keyboard: rises when an input takes the focus and sinks when it loses it,
// telling the keyboard controller through its notifications. It covers the bottom of the window.
namespace shell
{
// The keyboard's frame in a window: its full width at the bottom, 216 points high in a portrait
// window and 162 in a landscape one.
Rect SyntheticKeyboardFrame(const Rect& windowBounds);
// Delivers the keyboard notifications that rising and sinking queued, as the system does after the
// focus changed; the host's main queue runs this, and tests call it. Returns how many.
int DeliverSyntheticKeyboardEvents();
}
