/*
 * Holds a dropdown's options and chosen index and keeps the caption in line with them. Changes to
 * the options, the caption parts or the value run through RefreshShownValue, which reads the state
 * afresh and leaves m_Value alone. A choice from the open list arrives in OnSelectItem, which
 * turns the item's position into an index, passes it to set_value and then closes the list.
 * Listeners are told in set_value; editing the options does not notify them.
 */
#include "UISystem/Dropdown/Dropdown.h"

#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/Controls/Toggle.h"
#include "UISystem/Dropdown/DropdownItem.h"
#include "UISystem/EventSystem/EventReceivers.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/Graphics/LiveObject.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"
#include "UISystem/UISystemAssembly.h"

#include <algorithm>

using KestrumEngine::UI::Image;
using ui_graphics::Exists;

Dropdown::Dropdown()
{
    // Made up front because get_options() and set_value() use m_Options and m_OnValueChanged
    // without a null check.
    m_Options = DropdownOptionList::New();
    m_OnValueChanged = DropdownValueEvent::New();
    m_Items = ItemList::New();
}

DropdownOption* Dropdown::EmptyOption()
{
    // Made on first use and shared by all dropdowns, so its content must not be changed.
    if (s_NoOptions == nullptr)
        s_NoOptions = DropdownOption::New();
    return s_NoOptions;
}

void Dropdown::set_template(KestrumEngine::RectTransform* value)
{
    m_Template = value;
    RefreshShownValue();
}

void Dropdown::set_captionText(Text* value)
{
    // The former text component keeps what it last showed; only the new one is updated from here
    // on.
    m_CaptionText = value;
    RefreshShownValue();
}

void Dropdown::set_captionImage(Image* value)
{
    m_CaptionImage = value;
    RefreshShownValue();
}

void Dropdown::set_itemText(Text* value)
{
    m_ItemText = value;
    RefreshShownValue();
}

void Dropdown::set_itemImage(Image* value)
{
    m_ItemImage = value;
    RefreshShownValue();
}

void Dropdown::set_options(Options* value)
{
    m_Options->set_options(value);
    RefreshShownValue();
}

void Dropdown::set_value(int32_t value)
{
    // Outside play the call is dropped whole: neither m_Value nor the caption changes.
    if (!KestrumEngine::Application::get_isPlaying())
        return;
    const int32_t count = get_options()->get_Count();
    // An empty list must be ruled out before the clamp: its upper bound would be -1, below the
    // lower one, which std::clamp does not allow.
    if (value == m_Value || count == 0)
        return;
    // With 3 options, 7 is stored as 2 and -1 as 0. The caption is redrawn before the listeners
    // run, so they find it up to date.
    m_Value = std::clamp(value, 0, count - 1);
    RefreshShownValue();
    m_OnValueChanged->Invoke(m_Value);
}

// The option objects themselves are added, not copies, so a later change to the one shown appears
// in the caption at the next refresh.
void Dropdown::AddOptions(Options* options)
{
    for (int32_t i = 0; i < corvane::Required(options).get_Count(); ++i)
        get_options()->Add(options->get_Item(i));
    RefreshShownValue();
}

void Dropdown::AddTextOptions(System::Collections::Generic::List<corvane::String*>* texts)
{
    for (int32_t i = 0; i < corvane::Required(texts).get_Count(); ++i)
        get_options()->Add(DropdownOption::New(texts->get_Item(i)));
    RefreshShownValue();
}

void Dropdown::AddImageOptions(System::Collections::Generic::List<KestrumEngine::Sprite*>* images)
{
    // The null takes the place of the text, for which RefreshShownValue shows the empty string.
    for (int32_t i = 0; i < corvane::Required(images).get_Count(); ++i)
        get_options()->Add(DropdownOption::New(nullptr, images->get_Item(i)));
    RefreshShownValue();
}

void Dropdown::ClearOptions()
{
    // With a value of 3 kept, filling in five new options shows the one at index 3 without a call
    // to set_value.
    get_options()->Clear();
    RefreshShownValue();
}

void Dropdown::RefreshShownValue()
{
    DropdownOption* shown = EmptyOption();
    Options* options = get_options();
    // Only the shown index is clamped: with m_Value 5 and 2 options the caption shows the one at
    // index 1, while get_value() still returns 5.
    if (options->get_Count() > 0)
        shown = options->get_Item(std::clamp(m_Value, 0, options->get_Count() - 1));
    if (Exists(m_CaptionText))
    {
        // A null entry in the list is tolerated and shows as empty text and no image.
        corvane::String* text = shown == nullptr ? nullptr : shown->get_text();
        m_CaptionText->set_text(text == nullptr ? corvane::String::Empty() : text);
    }
    if (Exists(m_CaptionImage))
    {
        m_CaptionImage->set_sprite(shown == nullptr ? nullptr : shown->get_image());
        // The image component is enabled only while it has a sprite; Awake applies the same rule.
        m_CaptionImage->set_enabled(m_CaptionImage->get_sprite() != nullptr);
    }
}

void Dropdown::OnSelectItem(Toggle* toggle)
{
    // Clicking the item that is already on switches its toggle off; it is put back on and the
    // choice goes ahead.
    if (!corvane::Required(toggle).get_switchedOn())
        toggle->set_switchedOn(true);
    KestrumEngine::Transform* item = toggle->get_transform();
    KestrumEngine::Transform* parent = item->get_parent();
    if (parent == nullptr)
        return;
    // Sibling 0 is the item template; the options follow it in order.
    int32_t index = -1;
    // An item at sibling 3 gives index 2; the template itself gives -1 and is turned away below.
    for (int32_t i = 0; i < parent->get_childCount(); ++i)
        if (parent->GetChild(i) == item)
            index = i - 1;
    // An item beyond the options (a list built before they were cleared) chooses nothing.
    if (index < 0 || index >= get_options()->get_Count())
        return;
    set_value(index);
    // Runs even when set_value changed nothing, so picking the current option still closes the
    // list.
    Hide();
}

void Dropdown::Awake()
{
    Selectable::Awake();
    m_AlphaTweenRunner = TweenCoroutineDriver<FloatTween>::New();
    m_AlphaTweenRunner->Init(this);
    if (Exists(m_CaptionImage))
        m_CaptionImage->set_enabled(m_CaptionImage->get_sprite() != nullptr);
    // The template only serves to be copied, so the original is hidden from the start.
    if (Exists(m_Template))
        m_Template->get_gameObject()->SetActive(false);
}

namespace
{
using corvane::Attribute;
using KestrumEngine::SerializeField;
}

// The three methods that add options have different names in C++ but are registered as overloads
// of AddOptions. Fields without SerializeField hold run-time state and are not marked for saving.
CORVANE_DEFINE_CLASS(
    Dropdown, UISystemAssembly, "KestrumEngine.UI", "Dropdown", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("UI/Dropdown", 35)),
    corvane::Implements<IPointerClickReceiver, ISubmitReceiver, ICancelReceiver>(),
    CORVANE_FIELD(m_Template, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_CaptionText, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_CaptionImage, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_ItemText, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_ItemImage, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_Value, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_Options, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_OnValueChanged, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_Dropdown, corvane::kFieldPrivate), CORVANE_FIELD(m_Blocker, corvane::kFieldPrivate),
    CORVANE_FIELD(m_Items, corvane::kFieldPrivate), CORVANE_FIELD(m_AlphaTweenRunner, corvane::kFieldPrivate),
    CORVANE_FIELD(validTemplate, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(s_NoOptions, corvane::kFieldPrivate),
    CORVANE_METHOD(get_template), CORVANE_METHOD(set_template), CORVANE_METHOD(get_captionText),
    CORVANE_METHOD(set_captionText), CORVANE_METHOD(get_captionImage), CORVANE_METHOD(set_captionImage),
    CORVANE_METHOD(get_itemText), CORVANE_METHOD(set_itemText), CORVANE_METHOD(get_itemImage),
    CORVANE_METHOD(set_itemImage), CORVANE_METHOD(get_options), CORVANE_METHOD(set_options),
    CORVANE_METHOD(get_onValueChanged), CORVANE_METHOD(set_onValueChanged), CORVANE_METHOD(get_value),
    CORVANE_METHOD(set_value), CORVANE_METHOD_NAMED("AddOptions", &Dropdown::AddOptions),
    CORVANE_METHOD_NAMED("AddOptions", &Dropdown::AddTextOptions),
    CORVANE_METHOD_NAMED("AddOptions", &Dropdown::AddImageOptions), CORVANE_METHOD(ClearOptions),
    CORVANE_METHOD(RefreshShownValue), CORVANE_METHOD(OnSelectItem), CORVANE_METHOD(Show), CORVANE_METHOD(Hide),
    CORVANE_METHOD(ReceivePointerClick), CORVANE_METHOD(ReceiveSubmit), CORVANE_METHOD(ReceiveCancel),
    CORVANE_METHOD(CreateBlocker), CORVANE_METHOD(DestroyBlocker), CORVANE_METHOD(CreateDropdownList),
    CORVANE_METHOD(DestroyDropdownList), CORVANE_METHOD(CreateItem), CORVANE_METHOD(DestroyItem),
    CORVANE_METHOD(SetAlpha), CORVANE_METHOD(Awake))
CORVANE_DEFINE_CLASS(DropdownItemChoice, UISystemAssembly, "KestrumEngine.UI", "DropdownItemChoice",
                     corvane::kClassNestedPrivate | corvane::kClassSealed, corvane::NestedIn<Dropdown>(),
                     CORVANE_FIELD(m_Owner, corvane::kFieldPublic), CORVANE_FIELD(m_Toggle, corvane::kFieldPublic),
                     CORVANE_METHOD(OnSwitched))
