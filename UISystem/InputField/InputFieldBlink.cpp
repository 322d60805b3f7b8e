// The caret's blink: while the field has the focus, on for the first half of every period of
// 1 / rate seconds of real time after the caret last moved, off for the second; a rate of 0 keeps
// it on.

#include "ScriptAPI/Coroutines/Coroutine.h"
#include "ScriptAPI/Services/Time.h"
#include "UISystem/InputField/InputField.h"

#include <cmath>

void InputField::ShowCaret()
{
    if (!get_isFocused())
        return;
    m_CaretVisible = true;
    m_BlinkStartTime = KestrumEngine::Time::get_unscaledTime();
    StartCaretBlink();
}

void InputField::StartCaretBlink()
{
    if (!get_isFocused())
        return;
    if (m_CaretBlinkRate > 0.0f)
    {
        if (m_BlinkCoroutine == nullptr)
            m_BlinkCoroutine = StartCoroutine(CaretBlink(this));
    }
    else
    {
        m_CaretVisible = true;
    }
}

corvane::Enumerator InputField::CaretBlink(InputField* field)
{
    field->m_CaretVisible = true;
    co_yield nullptr;
    while (field->get_isFocused() && field->m_CaretBlinkRate > 0.0f)
    {
        const float period = 1.0f / field->m_CaretBlinkRate;
        const float elapsed = KestrumEngine::Time::get_unscaledTime() - field->m_BlinkStartTime;
        const bool on = std::fmod(elapsed, period) < period * 0.5f;
        if (field->m_CaretVisible != on)
        {
            field->m_CaretVisible = on;
            // A selection does not blink: only the caret's mesh changes.
            if (!field->get_hasSelection())
                field->MarkCaretGeometryDirty();
        }
        co_yield nullptr;
    }
    field->m_BlinkCoroutine = nullptr;
}
