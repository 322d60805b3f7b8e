#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Dropdown/DropdownOption.h"
#include "UISystem/EventSystem/FloatTween.h"
#include "UISystem/EventSystem/TweenCoroutineDriver.h"

class DropdownItem;
class Text;
class Toggle;
namespace KestrumEngine
{
class Canvas;
}

// A selectable control that shows its chosen option (caption text and image) out of a list of
// options, and tells its listeners the index of a new choice. A click opens a list of the options,
// a copy of its hidden template drawn above everything else, closed by choosing an item, by a
// cancel, or by a click anywhere else (on a blocker covering the canvas behind the list).
class Dropdown : public Selectable
{
    CORVANE_CLASS(Dropdown, Selectable)
    using Options = DropdownOptionList::Options;
    using ItemList = System::Collections::Generic::List<DropdownItem*>;
    // How long the list takes to fade in or out, in real seconds.
    static constexpr float kFadeSeconds = 0.15f;
    // The sorting order of the open list's canvas; the blocker sorts one below it.
    static constexpr int32_t kListSortingOrder = 30000;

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

    // Opens the list while active, interactable and closed, below a canvas.
    void Show();
    // Fades the open list out and removes it after the fade, removes the blocker at once, and
    // selects this dropdown.
    void Hide();
    void ReceivePointerClick(PointerEventRecord* eventData);
    void ReceiveSubmit(BaseEventRecord* eventData);
    void ReceiveCancel(BaseEventRecord* eventData);

    // How the list's parts are made and removed; a derived dropdown may make them otherwise.
    virtual KestrumEngine::GameObject* CreateBlocker(KestrumEngine::Canvas* rootCanvas);
    virtual void DestroyBlocker(KestrumEngine::GameObject* blocker);
    virtual KestrumEngine::GameObject* CreateDropdownList(KestrumEngine::GameObject* listTemplate);
    virtual void DestroyDropdownList(KestrumEngine::GameObject* list);
    virtual DropdownItem* CreateItem(DropdownItem* itemTemplate);
    virtual void DestroyItem(DropdownItem* item);

    // The open list's group alpha.
    void SetAlpha(float alpha);

    void Awake() override;

    KestrumEngine::RectTransform* m_Template = nullptr;
    Text* m_CaptionText = nullptr;
    KestrumEngine::UI::Image* m_CaptionImage = nullptr;
    Text* m_ItemText = nullptr;
    KestrumEngine::UI::Image* m_ItemImage = nullptr;
    int32_t m_Value = 0;
    DropdownOptionList* m_Options = nullptr;
    DropdownValueEvent* m_OnValueChanged = nullptr;

    KestrumEngine::GameObject* m_Dropdown = nullptr;
    KestrumEngine::GameObject* m_Blocker = nullptr;
    ItemList* m_Items = nullptr;
    TweenCoroutineDriver<FloatTween>* m_AlphaTweenRunner = nullptr;
    bool validTemplate = false;

    // Shown while there are no options; a static field keeps it alive.
    static inline DropdownOption* s_NoOptions = nullptr;

private:
    static DropdownOption* EmptyOption();
    // Checks the template once it passes: an item toggle below it, the item text and image inside
    // that toggle. The item gets its DropdownItem, the template a sorting canvas of its own.
    void SetupTemplate();
    DropdownItem* AddItem(DropdownOption* option, DropdownItem* itemTemplate);
    // Mirrors the list on each axis on which a corner lies outside the root canvas.
    void KeepListOnCanvas(KestrumEngine::Canvas* rootCanvas);
    void AlphaFadeList(float duration, float alpha);
    void AlphaFadeList(float duration, float start, float end);
    static corvane::Enumerator DelayedListDestroyRoutine(Dropdown* owner, float delay);
    void DestroyListNow();
};

// Chooses the option of one list item when its toggle changes.
class DropdownItemChoice : public corvane::Object
{
    CORVANE_CLASS(DropdownItemChoice, corvane::Object)
    static DropdownItemChoice* New(Dropdown* owner, Toggle* toggle);
    void OnSwitched(bool on);

    Dropdown* m_Owner = nullptr;
    Toggle* m_Toggle = nullptr;
};
