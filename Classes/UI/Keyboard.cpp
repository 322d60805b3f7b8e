#include "Classes/UI/Keyboard.h"

#include "Classes/Kestrum/DeviceGeneration.h"
#include "Classes/Kestrum/EnginePlayerEntryPoints.h"
#include "Classes/Kestrum/KestrumAppController.h"
#include "Classes/Kestrum/ShellState.h"
#include "Classes/Kestrum/StringEmoji.h"
#include "Classes/TouchInput.h"
#include "Classes/UI/KestrumAppControllerViewHandling.h"
#include "Classes/UI/ScreenKeyboard.h"
#include "Platform/Shell/HeadlessHost.h"
#include "Runtime/CoreServices/Lifecycle/PlayerPlatformHooks.h"

#include <cmath>
#include <functional>
#include <memory>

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

// The system keyboard's notifications, queued when an input takes or loses the focus.
std::vector<std::function<void()>>& PendingKeyboardEvents()
{
    static std::vector<std::function<void()>> events;
    return events;
}

void QueueKeyboardEvent(std::function<void()> event)
{
    PendingKeyboardEvents().push_back(std::move(event));
    if (PendingKeyboardEvents().size() == 1)
        if (shell::HeadlessHost* host = shell::HeadlessHost::Get())
            host->GetMainQueue().Post([] { shell::DeliverSyntheticKeyboardEvents(); });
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

namespace shell
{
Rect SyntheticKeyboardFrame(const Rect& windowBounds)
{
    const double height = windowBounds.width > windowBounds.height ? 162 : 216;
    return {0, windowBounds.height - height, windowBounds.width, height};
}

int DeliverSyntheticKeyboardEvents()
{
    int delivered = 0;
    while (!PendingKeyboardEvents().empty())
    {
        std::vector<std::function<void()>> events;
        events.swap(PendingKeyboardEvents());
        for (const std::function<void()>& event : events)
            event();
        delivered += static_cast<int>(events.size());
    }
    return delivered;
}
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
    delete g_Instance;
    g_Instance = nullptr;
    PendingKeyboardEvents().clear();
    g_HideInputSetting = false;
    g_HideInputChanged = false;
}

KeyboardDelegate::KeyboardDelegate() : m_TextView(shell::Rect{0, 480, 480, 30}), m_TextField(shell::Rect{0, 0, 120, 30})
{
    if (g_Instance != nullptr)
        ShellAssertionFailure("You can have only one instance of KeyboardDelegate");
    m_TextView.SetHidden(true);
    MakeToolbar(m_ViewToolbar, false);
    MakeToolbar(m_FieldToolbar, true);
    m_FieldToolbar.AddSubview(m_TextField);
}

KeyboardDelegate::~KeyboardDelegate()
{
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
    m_EditView->SetHidden(true);
    if (shell::View* mainView = ShellMainView())
        mainView->AddSubview(*m_EditView);
    const bool hadFocus = m_InputView->IsFirstResponder();
    m_InputView->BecomeFirstResponder();
    if (hadFocus)
        return;
    KestrumViewHandling* views = GetKestrumViewHandling();
    if (views == nullptr)
        return;
    const shell::Rect frame = shell::SyntheticKeyboardFrame(views->window().GetBounds());
    QueueKeyboardEvent([frame] {
        if (KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfAny())
            keyboard->keyboardDidShow(frame);
    });
}

void KeyboardDelegate::hide()
{
    hideUI();
    m_Done = true;
}

void KeyboardDelegate::hideUI()
{
    m_VisibleState = kHiddenByRequest;
    if (m_InputView != nullptr && m_InputView->IsFirstResponder())
    {
        m_InputView->ResignFirstResponder();
        QueueKeyboardEvent([] {
            if (KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfAny())
            {
                keyboard->keyboardWillHide();
                keyboard->keyboardDidHide();
            }
        });
    }
    if (m_EditView != nullptr)
    {
        m_EditView->RemoveFromSuperview();
        m_EditView->SetHidden(true);
    }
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

bool KeyboardDelegate::textFieldShouldChangeCharacters(const std::string& replacement)
{
    return !ShellStringHasEmoji(ToUtf16(replacement));
}

void KeyboardDelegate::insertText(const std::string& utf8)
{
    if (m_InputView == nullptr || !m_InputView->IsFirstResponder())
        return;
    if (m_Multiline)
    {
        m_TextView.text += utf8;
        return;
    }
    if (utf8 == "\n")
    {
        textFieldShouldReturn();
        return;
    }
    if (textFieldShouldChangeCharacters(utf8))
        m_TextField.text += utf8;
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

void KeyboardInjectText(const char* utf8)
{
    if (KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfAny())
        keyboard->insertText(utf8 != nullptr ? utf8 : "");
}
