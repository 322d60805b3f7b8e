// The dropdown's open list: made from the template on Show, one item per option, kept on the
// canvas, faded in and out, and removed after the fade on Hide.

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Time.h"
#include "ScriptAPI/UI/Canvas.h"
#include "ScriptAPI/UI/CanvasGroup.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "ScriptAPI/UI/RectTransformUtility.h"
#include "UISystem/Controls/Button.h"
#include "UISystem/Controls/Toggle.h"
#include "UISystem/Dropdown/Dropdown.h"
#include "UISystem/Dropdown/DropdownItem.h"
#include "UISystem/Graphics/GraphicRaycaster.h"
#include "UISystem/Graphics/LiveObject.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <string>

using KestrumEngine::Canvas;
using KestrumEngine::GameObject;
using KestrumEngine::RectTransform;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;
using KestrumEngine::UI::Image;
using ui_graphics::Exists;

namespace
{
constexpr char kListName[] = "Dropdown List";
constexpr char kBlockerName[] = "Blocker";
constexpr char kItemPrefix[] = "Item ";
constexpr char kItemSeparator[] = ": ";

constexpr char kNoTemplate[] = "The dropdown template is not assigned. The template needs to be assigned and must have "
                               "a child GameObject with a Toggle component serving as the item.";
constexpr char kNoItem[] = "The dropdown template is not valid. The template must have a child GameObject with a "
                           "Toggle component serving as the item.";
constexpr char kItemParentNotRect[] = "The dropdown template is not valid. The child GameObject with a Toggle "
                                      "component (the item) must have a RectTransform on its parent.";
constexpr char kItemTextOutside[] = "The dropdown template is not valid. The Item Text must be on the item GameObject "
                                    "or children of it.";
constexpr char kItemImageOutside[] = "The dropdown template is not valid. The Item Image must be on the item "
                                     "GameObject or children of it.";

template<class T>
T* GetOrAdd(GameObject* gameObject)
{
    T* found = gameObject->GetComponent<T>();
    return found != nullptr ? found : gameObject->AddComponent<T>();
}

RectTransform* RectOf(KestrumEngine::Component* component)
{
    return static_cast<RectTransform*>(component->get_transform());
}

// Whether the component's object is the toggle's or one below it.
bool Inside(KestrumEngine::Component* component, Toggle* toggle)
{
    return component->get_transform()->IsChildOf(toggle->get_transform());
}

template<class Delegate>
Delegate* Bound(corvane::Object* target, const char* method, int32_t parameters)
{
    return static_cast<Delegate*>(System::MulticastDelegate::New(corvane::ClassOf<Delegate>(), target,
                                                                 *target->GetClass().FindMethod(method, parameters)));
}
}

DropdownItemChoice* DropdownItemChoice::New(Dropdown* owner, Toggle* toggle)
{
    auto* made = static_cast<DropdownItemChoice*>(corvane::NewObject(corvane::ClassOf<DropdownItemChoice>()));
    made->m_Owner = owner;
    made->m_Toggle = toggle;
    return made;
}

void DropdownItemChoice::OnSwitched(bool)
{
    m_Owner->OnSelectItem(m_Toggle);
}

void Dropdown::SetupTemplate()
{
    validTemplate = false;
    if (!Exists(m_Template))
    {
        KestrumEngine::Debug::LogError(corvane::String::New(kNoTemplate), this);
        return;
    }
    GameObject* templateObject = m_Template->get_gameObject();
    templateObject->SetActive(true);
    auto* itemToggle = m_Template->GetComponentInChildren<Toggle>();
    validTemplate = true;
    const char* failure = nullptr;
    if (itemToggle == nullptr || itemToggle->get_transform() == m_Template)
        failure = kNoItem;
    else if (KestrumEngine::SoftCast<RectTransform>(itemToggle->get_transform()->get_parent()) == nullptr)
        failure = kItemParentNotRect;
    else if (Exists(m_ItemText) && !Inside(m_ItemText, itemToggle))
        failure = kItemTextOutside;
    else if (Exists(m_ItemImage) && !Inside(m_ItemImage, itemToggle))
        failure = kItemImageOutside;
    if (failure != nullptr)
    {
        validTemplate = false;
        KestrumEngine::Debug::LogError(corvane::String::New(failure), m_Template);
        templateObject->SetActive(false);
        return;
    }

    auto* item = itemToggle->get_gameObject()->AddComponent<DropdownItem>();
    item->set_text(m_ItemText);
    item->set_image(m_ItemImage);
    item->set_toggle(itemToggle);
    item->set_rectTransform(RectOf(itemToggle));

    auto* listCanvas = GetOrAdd<Canvas>(templateObject);
    listCanvas->set_overrideSorting(true);
    listCanvas->set_sortingOrder(kListSortingOrder);
    GetOrAdd<GraphicRaycaster>(templateObject);
    GetOrAdd<KestrumEngine::CanvasGroup>(templateObject);
    templateObject->SetActive(false);
    validTemplate = true;
}

void Dropdown::Show()
{
    if (!IsActive() || !IsInteractable() || Exists(m_Dropdown))
        return;
    if (!validTemplate)
    {
        SetupTemplate();
        if (!validTemplate)
            return;
    }
    corvane::Array<Canvas*>* canvases = get_gameObject()->GetComponentsInParent<Canvas>(false);
    if (canvases->get_Length() == 0)
        return;
    Canvas* rootCanvas = (*canvases)[0];

    GameObject* templateObject = m_Template->get_gameObject();
    templateObject->SetActive(true);
    m_Dropdown = CreateDropdownList(templateObject);
    m_Dropdown->set_name(corvane::String::New(kListName));
    m_Dropdown->SetActive(true);
    auto* listRect = static_cast<RectTransform*>(m_Dropdown->get_transform());
    listRect->SetParent(m_Template->get_parent(), false);

    auto* itemTemplate = m_Dropdown->GetComponentInChildren<DropdownItem>();
    GameObject* content = itemTemplate->get_rectTransform()->get_parent()->get_gameObject();
    auto* contentRect = static_cast<RectTransform*>(content->get_transform());
    itemTemplate->get_rectTransform()->get_gameObject()->SetActive(true);

    const KestrumEngine::Rect contentArea = contentRect->get_rect();
    const KestrumEngine::Rect itemArea = itemTemplate->get_rectTransform()->get_rect();
    const Vector3 itemPosition = itemTemplate->get_rectTransform()->get_localPosition();
    const Vector2 itemOffset(itemPosition.x, itemPosition.y);
    const Vector2 offsetMin = itemArea.get_min() - contentArea.get_min() + itemOffset;
    const Vector2 offsetMax = itemArea.get_max() - contentArea.get_max() + itemOffset;
    const Vector2 itemSize = itemArea.get_size();

    m_Items->Clear();
    Toggle* previous = nullptr;
    for (int32_t i = 0; i < get_options()->get_Count(); ++i)
    {
        DropdownItem* item = AddItem(get_options()->get_Item(i), itemTemplate);
        if (item == nullptr)
            continue;
        Toggle* toggle = item->get_toggle();
        toggle->set_switchedOn(i == m_Value);
        toggle->get_switched()->AddListener(
            Bound<KestrumEngine::ScriptEventCallback<bool>>(DropdownItemChoice::New(this, toggle), "OnSwitched", 1));
        if (toggle->get_switchedOn())
            toggle->Select();
        if (previous != nullptr)
        {
            Navigation above = previous->get_navigation();
            Navigation below = toggle->get_navigation();
            above.set_mode(NavigationMode::Explicit);
            below.set_mode(NavigationMode::Explicit);
            above.set_selectOnDown(toggle);
            above.set_selectOnRight(toggle);
            below.set_selectOnLeft(previous);
            below.set_selectOnUp(previous);
            previous->set_navigation(above);
            toggle->set_navigation(below);
        }
        previous = toggle;
    }

    const int32_t count = m_Items->get_Count();
    Vector2 contentSize = contentRect->get_sizeDelta();
    contentSize.y = offsetMin.y + itemSize.y * static_cast<float>(count) - offsetMax.y;
    contentRect->set_sizeDelta(contentSize);
    const float extra = listRect->get_rect().height - contentRect->get_rect().height;
    if (extra > 0.0f)
        listRect->set_sizeDelta(Vector2(listRect->get_sizeDelta().x, listRect->get_sizeDelta().y - extra));

    KeepListOnCanvas(rootCanvas);

    for (int32_t k = 0; k < count; ++k)
    {
        RectTransform* itemRect = m_Items->get_Item(k)->get_rectTransform();
        itemRect->set_anchorMin(Vector2(itemRect->get_anchorMin().x, 0.0f));
        itemRect->set_anchorMax(Vector2(itemRect->get_anchorMax().x, 0.0f));
        const float y =
            offsetMin.y + itemSize.y * static_cast<float>(count - 1 - k) + itemSize.y * itemRect->get_pivot().y;
        itemRect->set_anchoredPosition(Vector2(itemRect->get_anchoredPosition().x, y));
        itemRect->set_sizeDelta(Vector2(itemRect->get_sizeDelta().x, itemSize.y));
    }

    AlphaFadeList(kFadeSeconds, 0.0f, 1.0f);
    templateObject->SetActive(false);
    itemTemplate->get_gameObject()->SetActive(false);
    m_Blocker = CreateBlocker(rootCanvas);
}

void Dropdown::KeepListOnCanvas(Canvas* rootCanvas)
{
    auto* listRect = static_cast<RectTransform*>(m_Dropdown->get_transform());
    auto* canvasRect = static_cast<RectTransform*>(rootCanvas->get_transform());
    auto* corners = corvane::Array<Vector3>::New(4);
    listRect->GetCornersWorld(corners);
    const KestrumEngine::Rect area = canvasRect->get_rect();
    for (int32_t axis = 0; axis < 2; ++axis)
    {
        bool outside = false;
        for (int32_t i = 0; i < 4 && !outside; ++i)
        {
            const Vector3 corner = canvasRect->InverseTransformPoint((*corners)[static_cast<size_t>(i)]);
            outside = corner.get_Item(axis) < area.get_min().get_Item(axis) ||
                      corner.get_Item(axis) > area.get_max().get_Item(axis);
        }
        if (outside)
            KestrumEngine::RectTransformUtility::MirrorLayoutOnAxis(listRect, axis, false, false);
    }
}

DropdownItem* Dropdown::AddItem(DropdownOption* option, DropdownItem* itemTemplate)
{
    DropdownItem* item = CreateItem(itemTemplate);
    if (item == nullptr)
        return nullptr;
    item->get_rectTransform()->SetParent(itemTemplate->get_rectTransform()->get_parent(), false);
    GameObject* itemObject = item->get_gameObject();
    itemObject->SetActive(true);
    std::string name = kItemPrefix + std::to_string(m_Items->get_Count());
    if (option->get_text() != nullptr)
        name += kItemSeparator + option->get_text()->ToUtf8();
    itemObject->set_name(corvane::String::New(name.c_str()));
    if (Exists(item->get_toggle()))
        item->get_toggle()->set_switchedOn(false);
    if (Exists(item->get_text()))
        item->get_text()->set_text(option->get_text());
    if (Exists(item->get_image()))
    {
        item->get_image()->set_sprite(option->get_image());
        item->get_image()->set_enabled(option->get_image() != nullptr);
    }
    m_Items->Add(item);
    return item;
}

GameObject* Dropdown::CreateBlocker(Canvas* rootCanvas)
{
    GameObject* blocker = GameObject::New(corvane::String::New(kBlockerName));
    auto* rect = blocker->AddComponent<RectTransform>();
    rect->SetParent(rootCanvas->get_transform(), false);
    rect->set_anchorMin(Vector2(0.0f, 0.0f));
    rect->set_anchorMax(Vector2(1.0f, 1.0f));
    rect->set_sizeDelta(Vector2(0.0f, 0.0f));

    auto* canvas = blocker->AddComponent<Canvas>();
    canvas->set_overrideSorting(true);
    Canvas* listCanvas = m_Dropdown->GetComponent<Canvas>();
    canvas->set_sortingLayerID(listCanvas->get_sortingLayerID());
    canvas->set_sortingOrder(listCanvas->get_sortingOrder() - 1);

    blocker->AddComponent<GraphicRaycaster>();
    blocker->AddComponent<Image>()->set_color(KestrumEngine::Color::get_clear());
    blocker->AddComponent<Button>()->get_onClick()->AddListener(
        Bound<KestrumEngine::ScriptEventCallback<>>(this, "Hide", 0));
    return blocker;
}

void Dropdown::DestroyBlocker(GameObject* blocker)
{
    KestrumEngine::Object::Destroy(blocker);
}

GameObject* Dropdown::CreateDropdownList(GameObject* listTemplate)
{
    return KestrumEngine::Object::Instantiate(listTemplate);
}

void Dropdown::DestroyDropdownList(GameObject* list)
{
    KestrumEngine::Object::Destroy(list);
}

DropdownItem* Dropdown::CreateItem(DropdownItem* itemTemplate)
{
    return KestrumEngine::Object::Instantiate(itemTemplate);
}

void Dropdown::DestroyItem(DropdownItem*) {}

void Dropdown::Hide()
{
    if (Exists(m_Dropdown))
    {
        AlphaFadeList(kFadeSeconds, 0.0f);
        if (IsActive())
            StartCoroutine(DelayedListDestroyRoutine(this, kFadeSeconds));
    }
    if (Exists(m_Blocker))
        DestroyBlocker(m_Blocker);
    m_Blocker = nullptr;
    Select();
}

corvane::Enumerator Dropdown::DelayedListDestroyRoutine(Dropdown* owner, float delay)
{
    const float end = KestrumEngine::Time::get_realtimeSinceStartup() + delay;
    while (KestrumEngine::Time::get_realtimeSinceStartup() < end)
        co_yield nullptr;
    owner->DestroyListNow();
}

void Dropdown::DestroyListNow()
{
    for (int32_t i = 0; i < m_Items->get_Count(); ++i)
        if (DropdownItem* item = m_Items->get_Item(i); Exists(item))
            DestroyItem(item);
    m_Items->Clear();
    if (Exists(m_Dropdown))
        DestroyDropdownList(m_Dropdown);
    m_Dropdown = nullptr;
}

void Dropdown::AlphaFadeList(float duration, float alpha)
{
    AlphaFadeList(duration, m_Dropdown->GetComponent<KestrumEngine::CanvasGroup>()->get_alpha(), alpha);
}

void Dropdown::AlphaFadeList(float duration, float start, float end)
{
    if (end == start)
        return;
    FloatTween tween{};
    tween.set_duration(duration);
    tween.set_startValue(start);
    tween.set_targetValue(end);
    tween.AddChangeListener(Bound<FloatTween::Listener>(this, "SetAlpha", 1));
    tween.set_ignoreTimeScale(true);
    m_AlphaTweenRunner->StartTween(tween);
}

void Dropdown::SetAlpha(float alpha)
{
    if (Exists(m_Dropdown))
        m_Dropdown->GetComponent<KestrumEngine::CanvasGroup>()->set_alpha(alpha);
}

void Dropdown::ReceivePointerClick(PointerEventRecord*)
{
    Show();
}

void Dropdown::ReceiveSubmit(BaseEventRecord*)
{
    Show();
}

void Dropdown::ReceiveCancel(BaseEventRecord*)
{
    Hide();
}
