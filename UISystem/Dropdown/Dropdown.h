#pragma once

#include "UISystem/Controls/Selectable.h"
#include "UISystem/Dropdown/DropdownOption.h"

class Text;
class Toggle;

// A selectable control that shows its chosen option (caption text and image) out of a list of
// options, and tells its listeners the index of a new choice.
class Dropdown : public Selectable
{
    CORVANE_CLASS(Dropdown, Selectable)
    using Options = DropdownOptionList::Options;

    Dropdown();

    KestrumEngine::RectTransform* get_template() { return m_Template; }
    void set_template(KestrumEngine::RectTransform* value);
    Text* get_captionText() { return m_CaptionText; }
    void set_captionText(Text* value);
    KestrumEngine::UI::Image* get_captionImage() { return m_CaptionImage; }
    void set_captionImage(KestrumEngine::UI::Image* value);
    Text* get_itemText() { return m_ItemText; }
    void set_itemText(Text* value);
    KestrumEngine::UI::Image* get_itemImage() { return m_ItemImage; }
    void set_itemImage(KestrumEngine::UI::Image* value);
    Options* get_options() { return m_Options->get_options(); }
    void set_options(Options* value);
    DropdownValueEvent* get_onValueChanged() { return m_OnValueChanged; }
    void set_onValueChanged(DropdownValueEvent* value) { m_OnValueChanged = value; }
    int32_t get_value() { return m_Value; }
    // While playing: clamped into the options and told, unless unchanged or there are no options.
    void set_value(int32_t value);

    void AddOptions(Options* options);
    void AddTextOptions(System::Collections::Generic::List<corvane::String*>* texts);
    void AddImageOptions(System::Collections::Generic::List<KestrumEngine::Sprite*>* images);
    // Keeps the value; the caption then shows the empty option.
    void ClearOptions();
    // The caption shows the option at the value, or the empty option when there are none.
    void RefreshShownValue();
    // The option of a list item's toggle: its place among its siblings after the item template.
    // Out of range indices choose nothing.
    void OnSelectItem(Toggle* toggle);

    void Awake() override;

    KestrumEngine::RectTransform* m_Template = nullptr;
    Text* m_CaptionText = nullptr;
    KestrumEngine::UI::Image* m_CaptionImage = nullptr;
    Text* m_ItemText = nullptr;
    KestrumEngine::UI::Image* m_ItemImage = nullptr;
    int32_t m_Value = 0;
    DropdownOptionList* m_Options = nullptr;
    DropdownValueEvent* m_OnValueChanged = nullptr;

    // Shown while there are no options; a static field keeps it alive.
    static inline DropdownOption* s_NoOptions = nullptr;

private:
    static DropdownOption* EmptyOption();
};
