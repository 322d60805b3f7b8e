#include "UISystem/Dropdown/DropdownItem.h"

#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "UISystem/Dropdown/Dropdown.h"
#include "UISystem/EventSystem/EventReceivers.h"
#include "UISystem/EventSystem/EventSystem.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/UISystemAssembly.h"

namespace
{
using corvane::Attribute;
using KestrumEngine::SerializeField;
}

void DropdownItem::ReceivePointerEnter(PointerEventRecord*)
{
    if (EventSystem* events = EventSystem::get_current())
        events->SetSelectedObject(get_gameObject());
}

void DropdownItem::ReceiveCancel(BaseEventRecord*)
{
    if (auto* dropdown = GetComponentInParent<Dropdown>())
        dropdown->Hide();
}

CORVANE_DEFINE_CLASS(DropdownItem, UISystemAssembly, "KestrumEngine.UI", "DropdownItem", corvane::kClassPublic,
                     corvane::Implements<IPointerEnterReceiver, ICancelReceiver>(),
                     CORVANE_FIELD(m_Text, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
                     CORVANE_FIELD(m_Image, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
                     CORVANE_FIELD(m_RectTransform, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
                     CORVANE_FIELD(m_Toggle, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
                     CORVANE_METHOD(get_text), CORVANE_METHOD(set_text), CORVANE_METHOD(get_image),
                     CORVANE_METHOD(set_image), CORVANE_METHOD(get_rectTransform), CORVANE_METHOD(set_rectTransform),
                     CORVANE_METHOD(get_toggle), CORVANE_METHOD(set_toggle), CORVANE_METHOD(ReceivePointerEnter),
                     CORVANE_METHOD(ReceiveCancel))
