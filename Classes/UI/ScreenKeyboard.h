#pragma once

#include <cstdint>
#include <string>

// The engine's record of one script keyboard: its options, and the calls that open, query and
// close the on-screen keyboard. Creating one opens the keyboard, shown at the next frame.
class ScreenKeyboard
{
public:
    ScreenKeyboard(const char* text, int32_t keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                   const char* placeholder);
    // The keyboard itself stays as it is.
    ~ScreenKeyboard() = default;

    std::string GetText() const;
    void SetText(const std::string& text);
    bool IsActive() const;
    bool IsDone() const;
    bool WasCanceled() const;
    // True shows the keyboard, false hides it.
    void SetActive(bool active);
    static void SetInputHidden(bool hidden);

    int32_t GetKeyboardType() const { return m_KeyboardType; }
    const std::string& GetPlaceholder() const { return m_Placeholder; }

private:
    int32_t m_KeyboardType;
    std::string m_Placeholder;
};

// Clears the keyboard's visible state and marks a show as pending.
void KeyboardRequestShow();
// At the start of every frame: shows the keyboard when a show is pending.
void PlayerRunDeferredKeyboardShow();
bool IsKeyboardShowPending();
// A loaded scene hides the keyboard.
void HideScreenKeyboard();
