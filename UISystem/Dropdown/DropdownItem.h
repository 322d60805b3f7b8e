#pragma once

#include "UISystem/EventSystem/UIComponentBase.h"

class BaseEventRecord;
class PointerEventRecord;
class Text;
class Toggle;
namespace KestrumEngine
{
class RectTransform;
namespace UI
{
class Image;
}
}

// One entry of an open dropdown list, on the entry's toggle: the pointer entering it selects it,
// and a cancel on it closes the list.
class DropdownItem : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(DropdownItem, KestrumEngine::CorvaneBehaviour)

    Text* get_text() { return m_Text; }
    void set_text(Text* value) { m_Text = value; }
    KestrumEngine::UI::Image* get_image() { return m_Image; }
    void set_image(KestrumEngine::UI::Image* value) { m_Image = value; }
    KestrumEngine::RectTransform* get_rectTransform() { return m_RectTransform; }
    void set_rectTransform(KestrumEngine::RectTransform* value) { m_RectTransform = value; }
    Toggle* get_toggle() { return m_Toggle; }
    void set_toggle(Toggle* value) { m_Toggle = value; }

    void ReceivePointerEnter(PointerEventRecord* eventData);
    void ReceiveCancel(BaseEventRecord* eventData);

    Text* m_Text = nullptr;
    KestrumEngine::UI::Image* m_Image = nullptr;
    KestrumEngine::RectTransform* m_RectTransform = nullptr;
    Toggle* m_Toggle = nullptr;
};
