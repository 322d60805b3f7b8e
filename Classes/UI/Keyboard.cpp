#include "Classes/UI/Keyboard.h"

#include "Classes/Kestrum/DeviceGeneration.h"
#include "Classes/Kestrum/EnginePlayerEntryPoints.h"
#include "Classes/Kestrum/KestrumAppController.h"
#include "Classes/Kestrum/ShellState.h"
#include "Classes/Kestrum/StringEmoji.h"
#include "Classes/TouchInput.h"
#include "Classes/UI/KestrumAppControllerViewHandling.h"
#include "Classes/UI/ScreenKeyboard.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Runtime/CoreServices/Lifecycle/PlayerPlatformHooks.h"

#include <algorithm>
#include <any>
#include <cmath>

namespace
{
// Owned, and never destroyed by the exit path, whose order of static destruction is not ours.
KeyboardDelegate* g_Instance = nullptr;
bool g_HideInputSetting = false;
bool g_HideInputChanged = false;

constexpr double kToolbarHeight = 64;
constexpr int64_t kReturnKeyDefault = 0;
constexpr int64_t kReturnKeyDone = 9;
constexpr int64_t kCapitalisationNone = 0;
constexpr int64_t kCapitalisationSentences = 2;

// UTF-8 to UTF-16 with surrogate pairs, for the emoji test; a malformed byte becomes U+FFFD.
std::u16string ToUtf16(const std::string& utf8)
{
    std::u16string result;
    for (size_t i = 0; i < utf8.size();)
    {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        char32_t point = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool valid = length != 0 && i + length <= utf8.size();
        for (int k = 1; valid && k < length; ++k)
        {
            const unsigned char next = static_cast<unsigned char>(utf8[i + k]);
            valid = (next & 0xC0) == 0x80;
            point = (point << 6) | (next & 0x3F);
        }
        if (!valid)
        {
            result.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        if (point >= 0x10000)
        {
            point -= 0x10000;
            result.push_back(static_cast<char16_t>(0xD800 + (point >> 10)));
            result.push_back(static_cast<char16_t>(0xDC00 + (point & 0x3FF)));
        }
        else
            result.push_back(static_cast<char16_t>(point));
        i += length;
    }
    return result;
}

void MakeToolbar(KeyboardToolbar& toolbar, bool wrapsView)
{
    toolbar.SetFrame({0, 160, 320, kToolbarHeight});
    SetViewTouchProcessing(&toolbar, kViewTouchesIgnored);
    toolbar.SetHidden(false);
    toolbar.items.clear();
    if (wrapsView)
        toolbar.items.push_back(KeyboardToolbar::Item::kWrappedView);
    toolbar.items.push_back(KeyboardToolbar::Item::kDone);
    toolbar.items.push_back(KeyboardToolbar::Item::kCancel);
}
}

const char kTextFieldTextDidEndEditingNotification[] = "TextFieldTextDidEndEditingNotification";

void TextInputView::DidResignFirstResponder()
{
    if (m_Kind == Kind::kField)
        shell::DefaultNotificationCenter().Post(kTextFieldTextDidEndEditingNotification, this);
}

bool KeyboardToolbar::Holds(Item item) const
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

shell::Rect KeyboardToolbar::ItemFrame(Item item) const
{
    if (!Holds(item))
        return shell::Rect();
    const shell::Rect& bounds = GetBounds();
    const double doneLeft = bounds.width - kCancelWidth - kDoneWidth;
    switch (item)
    {
    case Item::kWrappedView: return {0, 0, doneLeft, bounds.height};
    case Item::kDone: return {doneLeft, 0, kDoneWidth, bounds.height};
    case Item::kCancel: return {bounds.width - kCancelWidth, 0, kCancelWidth, bounds.height};
    }
    return shell::Rect();
}

KeyboardToolbar::Item KeyboardToolbar::ItemAt(double x, double y) const
{
    for (Item item : {Item::kDone, Item::kCancel})
    {
        const shell::Rect frame = ItemFrame(item);
        if (x >= frame.x && x < frame.x + frame.width && y >= frame.y && y < frame.y + frame.height)
            return item;
    }
    return Item::kWrappedView;
}

void KeyboardToolbar::TakeOwnTouch(int32_t phase, double x, double y) const
{
    if (phase == shell::kTouchPhaseBegan)
    {
        m_Pressed = ItemAt(x, y);
        return;
    }
    if (phase != shell::kTouchPhaseEnded && phase != shell::kTouchPhaseCancelled)
        return;
    const Item pressed = m_Pressed;
    m_Pressed = Item::kWrappedView;
    if (phase == shell::kTouchPhaseEnded && pressed != Item::kWrappedView && ItemAt(x, y) == pressed && onItemChosen)
        onItemChosen(pressed);
}

void KeyboardDelegate::Initialize()
{
    if (g_Instance != nullptr)
    {
        ShellAssertionFailure("[KeyboardDelegate Initialize] called after creating keyboard");
        return;
    }
    g_Instance = new KeyboardDelegate();
    // A loaded scene closes the keyboard; a keyboard opened by a script shows at the next frame.
    GetPlayerPlatformHooks().sceneChange = &HideScreenKeyboard;
    SetDeferredKeyboardShow(&PlayerRunDeferredKeyboardShow);
}

KeyboardDelegate& KeyboardDelegate::Instance()
{
    if (g_Instance == nullptr)
        g_Instance = new KeyboardDelegate();
    return *g_Instance;
}

KeyboardDelegate* KeyboardDelegate::InstanceIfAny()
{
    return g_Instance;
}

void KeyboardDelegate::Destroy()
{
    if (GetPlayerPlatformHooks().sceneChange == &HideScreenKeyboard)
        GetPlayerPlatformHooks().sceneChange = nullptr;
    SetDeferredKeyboardShow(nullptr);
    // The keyboard lets go of the accessory, which the instance owns, first.
    shell::ResetSyntheticKeyboard();
    delete g_Instance;
    g_Instance = nullptr;
    g_HideInputSetting = false;
    g_HideInputChanged = false;
}

KeyboardDelegate::KeyboardDelegate()
    : m_TextView(shell::Rect{0, 480, 480, 30}, TextInputView::Kind::kTextView),
      m_TextField(shell::Rect{0, 0, 120, 30}, TextInputView::Kind::kField)
{
    if (g_Instance != nullptr)
        ShellAssertionFailure("You can have only one instance of KeyboardDelegate");
    m_TextView.SetHidden(true);
    MakeToolbar(m_ViewToolbar, false);
    MakeToolbar(m_FieldToolbar, true);
    m_FieldToolbar.AddSubview(m_TextField);
    for (KeyboardToolbar* toolbar : {&m_ViewToolbar, &m_FieldToolbar})
        toolbar->onItemChosen = [this](KeyboardToolbar::Item item) { chooseToolbarItem(item); };
    observeNotifications();
}

void KeyboardDelegate::observeNotifications()
{
    shell::NotificationCenter& center = shell::DefaultNotificationCenter();
    auto endFrame = [](const shell::Notification& notification) {
        const shell::Rect* frame = std::any_cast<shell::Rect>(&notification.userInfo);
        return frame != nullptr ? *frame : shell::Rect();
    };
    center.AddObserver(
        this, shell::kKeyboardDidShowNotification,
        [this, endFrame](const shell::Notification& notification) { keyboardDidShow(endFrame(notification)); });
    center.AddObserver(this, shell::kKeyboardWillHideNotification,
                       [this](const shell::Notification&) { keyboardWillHide(); });
    center.AddObserver(this, shell::kKeyboardDidHideNotification,
                       [this](const shell::Notification&) { keyboardDidHide(); });
    center.AddObserver(
        this, shell::kKeyboardDidChangeFrameNotification,
        [this, endFrame](const shell::Notification& notification) { keyboardDidChangeFrame(endFrame(notification)); });
    center.AddObserver(this, kTextFieldTextDidEndEditingNotification, [this](const shell::Notification& notification) {
        if (notification.object == &m_TextField && !m_MovingFocus)
            textInputDone();
    });
}

void KeyboardDelegate::chooseToolbarItem(KeyboardToolbar::Item item)
{
    if (item == KeyboardToolbar::Item::kDone)
        textInputDone();
    else if (item == KeyboardToolbar::Item::kCancel)
        textInputCancel();
}

KeyboardDelegate::~KeyboardDelegate()
{
    shell::DefaultNotificationCenter().RemoveObserver(this);
    DropViewTouchProcessing(&m_ViewToolbar);
    DropViewTouchProcessing(&m_FieldToolbar);
    m_TextField.RemoveFromSuperview();
}

void KeyboardDelegate::StartReorientation()
{
    KeyboardDelegate* keyboard = InstanceIfAny();
    if (keyboard == nullptr || !keyboard->active())
        return;
    keyboard->hideUI();
    keyboard->m_Rotating = true;
}

void KeyboardDelegate::FinishReorientation()
{
    KeyboardDelegate* keyboard = InstanceIfAny();
    if (keyboard == nullptr || !keyboard->m_Rotating)
        return;
    keyboard->showUI();
    keyboard->m_Rotating = false;
}

void KeyboardDelegate::setTextInputTraits(TextInputView& input, const KeyboardShowParams& params,
                                          int64_t capitalisation)
{
    input.traits.keyboardType = params.keyboardType;
    input.traits.autocorrectionType = params.autocorrectionType;
    input.traits.secure = params.secure;
    input.traits.appearance = params.appearance;
    input.traits.capitalisation = capitalisation;
}

void KeyboardDelegate::setKeyboardParams(const KeyboardShowParams& params)
{
    if (active())
        hide();
    m_InitialText = params.text != nullptr ? params.text : "";
    m_KeyboardType = params.keyboardType;
    // Addresses are typed as they are.
    const int64_t capitalisation =
        params.keyboardType == 3 || params.keyboardType == 7 ? kCapitalisationNone : kCapitalisationSentences;
    m_Multiline = params.multiline;
    if (m_Multiline)
    {
        m_TextView.text = m_InitialText;
        setTextInputTraits(m_TextView, params, capitalisation);
    }
    else
    {
        m_TextField.text = m_InitialText;
        setTextInputTraits(m_TextField, params, capitalisation);
        m_TextField.placeholder = params.placeholder != nullptr ? params.placeholder : "";
    }
    m_InputView = m_Multiline ? &m_TextView : &m_TextField;
    m_EditView = m_Multiline ? static_cast<shell::View*>(&m_TextView) : &m_FieldToolbar;
    shouldHideInput(g_HideInputSetting);
    m_Done = false;
    m_Canceled = false;
}

void KeyboardDelegate::shouldHideInput(bool hide)
{
    // Only keyboards with a return key can end input without the edit line's Done.
    const bool hasReturnKey =
        m_KeyboardType == 0 || m_KeyboardType == 1 || m_KeyboardType == 2 || m_KeyboardType == 3 || m_KeyboardType == 7;
    m_InputHidden = hide && hasReturnKey;
}

void KeyboardDelegate::show()
{
    showUI();
}

void KeyboardDelegate::showUI()
{
    if (m_EditView == nullptr || m_InputView == nullptr)
        return;
    if (m_Multiline && !textViewShouldBeginEditing())
        return;
    m_MovingFocus = true;
    m_EditView->SetHidden(true);
    if (shell::View* mainView = ShellMainView())
        mainView->AddSubview(*m_EditView);
    m_InputView->BecomeFirstResponder();
    m_MovingFocus = false;
    shell::RaiseSyntheticKeyboard(m_InputView->inputAccessoryView);
}

void KeyboardDelegate::hide()
{
    hideUI();
    m_Done = true;
}

void KeyboardDelegate::hideUI()
{
    m_VisibleState = kHiddenByRequest;
    m_MovingFocus = true;
    if (m_InputView != nullptr)
        m_InputView->ResignFirstResponder();
    // Also when the input lost the focus before: nothing holds it now.
    shell::LowerSyntheticKeyboard();
    if (m_EditView != nullptr)
    {
        m_EditView->RemoveFromSuperview();
        m_EditView->SetHidden(true);
    }
    m_MovingFocus = false;
}

shell::Rect KeyboardDelegate::toMainView(const shell::Rect& windowFrame) const
{
    KestrumViewHandling* views = GetKestrumViewHandling();
    shell::View* mainView = ShellMainView();
    if (views == nullptr || mainView == nullptr)
        return windowFrame;
    return views->window().ConvertRectToView(windowFrame, *mainView);
}

void KeyboardDelegate::keyboardDidShow(const shell::Rect& endFrame)
{
    if (m_InputView == nullptr)
        return;
    const shell::Rect frame = toMainView(endFrame);
    positionInput(frame, frame.x, frame.y);
    m_VisibleState = kShown;
}

void KeyboardDelegate::keyboardDidChangeFrame(const shell::Rect& endFrame)
{
    const shell::Rect frame = toMainView(endFrame);
    shell::View* mainView = ShellMainView();
    const double viewHeight = mainView != nullptr ? mainView->GetBounds().height : 0;
    // A keyboard moved off the bottom of the view has left the screen.
    if (frame.y >= viewHeight)
        systemHideKeyboard();
    else
        positionInput(frame, frame.x, frame.y);
}

void KeyboardDelegate::keyboardWillHide()
{
    systemHideKeyboard();
}

void KeyboardDelegate::systemHideKeyboard()
{
    if (m_EditView != nullptr)
        m_EditView->SetHidden(true);
    m_Area = shell::Rect();
}

void KeyboardDelegate::keyboardDidHide()
{
    if (m_VisibleState != kOpened)
        m_VisibleState = kHiddenBySystem;
}

void KeyboardDelegate::positionInput(const shell::Rect& keyboard, double x, double y)
{
    if (m_Multiline)
    {
        const double height = ShellDeviceDPI() > 300 ? 75 : 100;
        m_TextView.SetFrame({0, y - kToolbarHeight, keyboard.width, height});
    }
    else
    {
        KestrumViewHandling* views = GetKestrumViewHandling();
        const double statusBar = views != nullptr ? std::floor(views->window().GetStatusBarHeight()) : 0;
        m_FieldToolbar.SetFrame({0, y - kToolbarHeight - statusBar, keyboard.width, kToolbarHeight});
        const shell::Rect field = m_TextField.GetFrame();
        m_TextField.SetFrame({field.x, field.y, keyboard.width - 54 - 100, field.height});
    }
    m_Area = {x, y, keyboard.width, keyboard.height};
    updateInputHidden();
}

void KeyboardDelegate::updateInputHidden()
{
    if (g_HideInputChanged)
    {
        shouldHideInput(g_HideInputSetting);
        g_HideInputChanged = false;
    }
    m_TextField.traits.returnKeyType = m_InputHidden ? kReturnKeyDone : kReturnKeyDefault;
    if (m_EditView != nullptr)
        m_EditView->SetHidden(m_InputHidden);
    if (m_InputView != nullptr)
        m_InputView->SetHidden(m_InputHidden);
}

shell::Rect KeyboardDelegate::queryArea() const
{
    if (m_EditView == nullptr || m_EditView->IsHidden())
        return m_Area;
    return shell::RectUnion(m_Area, m_EditView->GetFrame());
}

bool KeyboardDelegate::active() const
{
    if (m_VisibleState == kOpened || m_VisibleState == kShown)
        return true;
    return m_EditView != nullptr && m_EditView->IsFirstResponder();
}

std::string KeyboardDelegate::getText() const
{
    if (m_Canceled)
        return m_InitialText;
    return m_Multiline ? m_TextView.text : m_TextField.text;
}

void KeyboardDelegate::setText(const std::string& text)
{
    // This host's inputs take the text directly; no input-system round trip is needed.
    if (m_Multiline)
        m_TextView.text = text;
    else
        m_TextField.text = text;
}

void KeyboardDelegate::textInputDone()
{
    hide();
}

void KeyboardDelegate::textInputCancel()
{
    m_Canceled = true;
    hide();
}

bool KeyboardDelegate::textFieldShouldReturn()
{
    hide();
    return true;
}

bool KeyboardDelegate::textViewShouldBeginEditing()
{
    m_TextView.inputAccessoryView = &m_ViewToolbar;
    return true;
}

bool KeyboardDelegate::textFieldShouldChangeCharacters(const std::string& replacement)
{
    return !ShellStringHasEmoji(ToUtf16(replacement));
}

bool KeyboardDelegate::insertText(const std::string& utf8)
{
    if (m_InputView == nullptr || !m_InputView->IsFirstResponder())
        return false;
    if (m_Multiline)
        m_TextView.text += utf8;
    else if (utf8 == "\n")
        textFieldShouldReturn();
    else if (textFieldShouldChangeCharacters(utf8))
        m_TextField.text += utf8;
    return true;
}

void KeyboardSetParams(int32_t type, bool autocorrection, bool multiline, bool secure, bool alert, const char* text,
                       const char* placeholder)
{
    KeyboardShowParams params;
    params.text = text;
    params.placeholder = placeholder;
    // The engine's keyboard types are numbered as the platform's.
    params.keyboardType = type;
    params.autocorrectionType = autocorrection ? 0 : 1;
    params.appearance = alert ? 1 : 0;
    params.multiline = multiline;
    params.secure = secure;
    KeyboardDelegate::Instance().setKeyboardParams(params);
}

void KeyboardClearVisibleState()
{
    KeyboardDelegate::Instance().setVisibleState(KeyboardDelegate::kOpened);
}

void KeyboardShow()
{
    if (KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfAny())
        keyboard->show();
}

void KeyboardHide()
{
    if (KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfAny())
        keyboard->hide();
}

void KeyboardSetText(const char* text)
{
    KeyboardDelegate::Instance().setText(text != nullptr ? text : "");
}

std::string KeyboardGetText()
{
    return KeyboardDelegate::Instance().getText();
}

bool KeyboardIsActive()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfAny();
    return keyboard != nullptr && keyboard->active();
}

bool KeyboardIsDone()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfAny();
    return keyboard != nullptr && keyboard->done();
}

bool KeyboardWasCanceled()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfAny();
    return keyboard != nullptr && keyboard->canceled();
}

void KeyboardSetInputHidden(bool hidden)
{
    g_HideInputSetting = hidden;
    g_HideInputChanged = true;
    KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfAny();
    if (keyboard != nullptr && keyboard->active())
        keyboard->updateInputHidden();
}

bool KeyboardInjectText(const char* utf8)
{
    KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfAny();
    return keyboard != nullptr && keyboard->insertText(utf8 != nullptr ? utf8 : "");
}
