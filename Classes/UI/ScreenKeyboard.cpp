/*
 * Passes a script's keyboard calls on to the process-wide keyboard and puts off the opening show
 * to a frame start. The constructor hands over the options and sets a pending flag, which
 * PlayerRunDeferredKeyboardShow takes. Text and outcome are read from the shared keyboard, not
 * from the object.
 */
#include "Classes/UI/ScreenKeyboard.h"

#include "Classes/UI/Keyboard.h"

namespace
{
bool g_ShowPending = false;
}

ScreenKeyboard::ScreenKeyboard(const char* text, int32_t keyboardType, bool autocorrection, bool multiline, bool secure,
                               bool alert, const char* placeholder)
    : m_KeyboardType(keyboardType),
      m_Placeholder(placeholder != nullptr ? placeholder : "")
{
    KeyboardSetParams(keyboardType, autocorrection, multiline, secure, alert, text, m_Placeholder.c_str());
    KeyboardRequestShow();
}

std::string ScreenKeyboard::GetText() const
{
    return KeyboardGetText();
}

void ScreenKeyboard::SetText(const std::string& text)
{
    KeyboardSetText(text.c_str());
}

bool ScreenKeyboard::IsActive() const
{
    return KeyboardIsActive();
}

bool ScreenKeyboard::IsDone() const
{
    return KeyboardIsDone();
}

bool ScreenKeyboard::WasCanceled() const
{
    return KeyboardWasCanceled();
}

void ScreenKeyboard::SetActive(bool active)
{
    if (active)
        KeyboardShow();
    else
        KeyboardHide();
}

void ScreenKeyboard::SetInputHidden(bool hidden)
{
    KeyboardSetInputHidden(hidden);
}

void KeyboardRequestShow()
{
    // Drops the state left by an earlier showing, so it is not taken for this one's.
    KeyboardClearVisibleState();
    g_ShowPending = true;
}

void PlayerRunDeferredKeyboardShow()
{
    if (!g_ShowPending)
        return;
    // Cleared before the show, so a request made during it waits for the next frame.
    g_ShowPending = false;
    KeyboardShow();
}

bool IsKeyboardShowPending()
{
    return g_ShowPending;
}

void HideScreenKeyboard()
{
    KeyboardHide();
}
