#pragma once

#include "Classes/UI/SyntheticKeyboard.h"
#include "Platform/Shell/ViewTree.h"

#include <cstdint>
#include <functional>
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

// Posted by a one-line field, as its object, when it loses the input focus.
extern const char kTextFieldTextDidEndEditingNotification[];

// A one-line field or a multi-line text area; it takes its own touches. The text is never logged:
// it may be secure.
class TextInputView : public shell::View
{
public:
    enum class Kind
    {
        kField,
        kTextView,
    };
    TextInputView(const shell::Rect& frame, Kind kind) : View(frame), m_Kind(kind) { SetHandlesOwnTouches(true); }
    // A field that loses the focus says so (kTextFieldTextDidEndEditingNotification).
    void DidResignFirstResponder() override;

    std::string text;
    std::string placeholder;
    TextInputTraits traits;
    // Shown on top of the keyboard while this input has the focus; not owned.
    shell::View* inputAccessoryView = nullptr;

private:
    Kind m_Kind;
};

// A bar above the keyboard: the wrapped input (when there is one), then Done and Cancel at its
// right end. It takes its own touches, so none on the bar reach the game; a touch that comes down
// on Done or Cancel and ends on the same item chooses it.
class KeyboardToolbar : public shell::View
{
public:
    enum class Item
    {
        kWrappedView,
        kDone,
        kCancel,
    };
    static constexpr double kDoneWidth = 54;
    static constexpr double kCancelWidth = 100;

    explicit KeyboardToolbar(const shell::Rect& frame = shell::Rect()) : View(frame) { SetHandlesOwnTouches(true); }
    // The item's place in the bar's bounds, the bar's full height: Cancel at the right end, Done
    // before it and the wrapped view in the rest; empty for an item the bar does not hold.
    shell::Rect ItemFrame(Item item) const;
    // Done or Cancel under a point of the bounds; the wrapped view when neither is there.
    Item ItemAt(double x, double y) const;
    void TakeOwnTouch(int32_t phase, double x, double y) const override;

    std::vector<Item> items;
    // Told Done or Cancel when a touch chooses it.
    std::function<void(Item)> onItemChosen;

private:
    bool Holds(Item item) const;
    // The item under the touch that is down, the wrapped view for none.
    mutable Item m_Pressed = Item::kWrappedView;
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
    // The text view is about to take the focus: its accessory becomes the Done/Cancel toolbar.
    bool textViewShouldBeginEditing();
    // False, changing nothing, when the one-line field would receive an emoji.
    bool textFieldShouldChangeCharacters(const std::string& replacement);

    // Typing into the active input: the text goes through the field's filter; "\n" in the field
    // ends input as the return key does. False when no input has the focus.
    bool insertText(const std::string& utf8);

    bool isInputHidden() const { return m_InputHidden; }
    bool isRotating() const { return m_Rotating; }
    int64_t requestedKeyboardType() const { return m_KeyboardType; }
    TextInputView& textField() { return m_TextField; }
    TextInputView& textView() { return m_TextView; }
    KeyboardToolbar& fieldToolbar() { return m_FieldToolbar; }
    KeyboardToolbar& viewToolbar() { return m_ViewToolbar; }
    shell::View* editView() const { return m_EditView; }
    TextInputView* inputView() const { return m_InputView; }

private:
    void setTextInputTraits(TextInputView& input, const KeyboardShowParams& params, int64_t capitalisation);
    // A keyboard frame in the main view's coordinates.
    shell::Rect toMainView(const shell::Rect& windowFrame) const;
    void observeNotifications();
    void chooseToolbarItem(KeyboardToolbar::Item item);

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
    // The keyboard moves the focus itself: the field's end of editing is not the user's.
    bool m_MovingFocus = false;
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
// Text typed by the user, as the host's text events deliver it ("\n" for the Return key). False
// when no input has the focus.
bool KeyboardInjectText(const char* utf8);
