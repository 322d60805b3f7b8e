/*
 * Recycles a fixed row or column of child items so that it can stand for a much longer list.
 * StartHandling finds the panel and scroll axis, sorts and lays out the children, and hooks the
 * panel's clipMoved callback. From then on each clip movement runs WrapItems, which shifts items
 * that fell too far behind by the length of the whole row. InitItem derives the data index from an
 * item's position, so position is the one record of what an item shows.
 */
#include "WidgetKit/Widgets/KitWrapContent.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Generics/ObjectUtilities.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/WidgetKitAssembly.h"
#include "WidgetKit/Widgets/KitScrollView.h"

using KestrumEngine::Transform;
using KestrumEngine::Vector3;

namespace
{
// The orders items are laid out in: left to right, top to bottom, by name.
int32_t KitWrapByX(Transform* a, Transform* b)
{
    const float ax = a->get_localPosition().x;
    const float bx = b->get_localPosition().x;
    return ax < bx ? -1 : (ax > bx ? 1 : 0);
}

// Larger y sorts first because y grows upwards, which puts the topmost item at index 0.
int32_t KitWrapByY(Transform* a, Transform* b)
{
    const float ay = a->get_localPosition().y;
    const float by = b->get_localPosition().y;
    return ay > by ? -1 : (ay < by ? 1 : 0);
}

int32_t KitWrapByName(Transform* a, Transform* b)
{
    return corvane::String::Compare(a->get_name(), b->get_name());
}

float KitWrapAxisOf(Vector3 value, bool horizontal)
{
    return horizontal ? value.x : value.y;
}

void KitWrapSetAxis(Vector3& value, bool horizontal, float axisValue)
{
    (horizontal ? value.x : value.y) = axisValue;
}
}

// The object reference is passed as it is, while the two integers are passed by address. Nothing
// is returned, so the result slot is null.
void KitWrapItemPlaced::Invoke(KestrumEngine::GameObject* item, int32_t wrapIndex, int32_t dataIndex)
{
    void* arguments[] = {item, &wrapIndex, &dataIndex};
    InvokeInto(arguments, nullptr);
}

// Has to run before the other steps, as it sets ownTransform, clipPanel and the axis they read. On
// a false result ownTransform and clipPanel stay set, and the axis flag keeps its previous value.
bool KitWrapContent::FindScrollView()
{
    ownTransform = get_transform();
    clipPanel = KestrumEngine::FindComponentUpwards<KitPanel>(get_gameObject());
    scrollView = KitAlive(clipPanel) ? clipPanel->GetComponent<KitScrollView>() : nullptr;
    if (!KitAlive(scrollView))
    {
        scrollView = nullptr;
        return false;
    }
    switch (scrollView->axes)
    {
    case KitScrollView::ScrollAxes::Horizontal: horizontal = true; return true;
    case KitScrollView::ScrollAxes::Vertical: horizontal = false; return true;
    default: return false;
    }
}

void KitWrapContent::CollectChildren()
{
    items->Clear();
    const int32_t children = ownTransform->get_childCount();
    for (int32_t i = 0; i < children; ++i)
        items->Add(ownTransform->GetChild(i));
}

// Reads the axis before choosing the comparison, then overwrites the children's positions with an
// even layout. The old positions matter for their order alone.
void KitWrapContent::SortByScrollAxis()
{
    if (!FindScrollView())
        return;
    CollectChildren();
    if (horizontal)
        items->Sort(KitWrapByX);
    else
        items->Sort(KitWrapByY);
    LayOutItems();
}

void KitWrapContent::SortByName()
{
    if (!FindScrollView())
        return;
    CollectChildren();
    items->Sort(KitWrapByName);
    LayOutItems();
}

void KitWrapContent::LayOutItems()
{
    for (int32_t i = 0; i < items->get_Count(); ++i)
    {
        Transform* item = items->get_Item(i);
        // Columns grow downwards, so the offset is negated for them. With a spacing of 100 the
        // third item lies at (200, 0, 0) in a row and at (0, -200, 0) in a column.
        const float along = static_cast<float>(i * itemSpacing);
        item->set_localPosition(horizontal ? Vector3(along, 0.0f, 0.0f) : Vector3(0.0f, -along, 0.0f));
        InitItem(item, i);
    }
}

void KitWrapContent::InitItem(Transform* item, int32_t wrapIndex)
{
    if (onItemPlaced == nullptr)
        return;
    const bool vertical = KitAlive(scrollView) && scrollView->axes == KitScrollView::ScrollAxes::Vertical;
    const Vector3 position = item->get_localPosition();
    const float along = vertical ? position.y : position.x;
    // Rounding absorbs small float errors in the position. In a column the indices run negative: y
    // = -300 with a spacing of 100 is data index -3, so firstIndex and lastIndex must be given in
    // the same sense.
    const int32_t dataIndex = KitMath::RoundHalfEven(along / static_cast<float>(itemSpacing));
    onItemPlaced->Invoke(item->get_gameObject(), wrapIndex, dataIndex);
}

void KitWrapContent::OnClipMoved(KitPanel*)
{
    WrapItems();
}

void KitWrapContent::StartHandling()
{
    // Sorting comes first because WrapItems needs the panel and the item list it fills.
    SortByScrollAxis();
    WrapItems();
    if (KitAlive(scrollView))
    {
        KitPanel* viewPanel = scrollView->GetComponent<KitPanel>();
        // The delegate is stored by plain assignment, so it replaces a handler the panel already
        // had. OnClipMoved is looked up by name and must stay registered.
        if (KitAlive(viewPanel))
            viewPanel->clipMoved = static_cast<KitPanelMoved*>(
                System::MulticastDelegate::New(corvane::ClassOf<KitPanelMoved>(), this,
                                               *corvane::ClassOf<KitWrapContent>().FindMethod("OnClipMoved", 1)));
    }
    // While the flag was set, WrapItems also reported items that did not move. As LayOutItems had
    // reported them already, the callback can hear the same item twice at the start.
    firstPass = false;
}

void KitWrapContent::OnValidate()
{
    // Raising the last index makes both equal, which WrapItems reads as a list without bounds: 5
    // and 2 become 5 and 5.
    if (lastIndex < firstIndex)
        lastIndex = firstIndex;
}

void KitWrapContent::WrapItems()
{
    if (!KitAlive(clipPanel) || !KitAlive(ownTransform))
        return;
    const float spacing = static_cast<float>(itemSpacing);
    // Half the length of the whole row: 5 items at a spacing of 100 give an extent of 250 and a
    // span of 500.
    const float extent = spacing * static_cast<float>(items->get_Count()) * 0.5f;
    const float span = extent * 2.0f;
    corvane::Array<Vector3>* corners = clipPanel->get_cornersWorld();
    Vector3 local[4];
    // Item positions are local to this transform, so the panel's corners are brought into the same
    // space before being compared with them.
    for (int32_t i = 0; i < 4; ++i)
        local[i] = ownTransform->InverseTransformPoint((*corners)[i]);
    const Vector3 centre = Vector3::Lerp(local[0], local[2], 0.5f);
    // One spacing is added at each end, so that items near the edge of the view stay active.
    const float low = KitWrapAxisOf(local[0], horizontal) - spacing;
    const float high = KitWrapAxisOf(local[2], horizontal) + spacing;
    const float centreAlong = KitWrapAxisOf(centre, horizontal);
    const bool unbounded = firstIndex == lastIndex;
    bool allInRange = true;
    for (int32_t i = 0; i < items->get_Count(); ++i)
    {
        Transform* item = items->get_Item(i);
        const Vector3 position = item->get_localPosition();
        float distance = KitWrapAxisOf(position, horizontal) - centreAlong;
        // With an extent of 250 and the centre at 260, an item at 0 has distance -260 and moves to
        // 500, where it is 240 from the centre and shows data index 5. An item moves by one span
        // at most per call.
        if (distance < -extent || distance > extent)
        {
            Vector3 candidate = position;
            KitWrapSetAxis(candidate, horizontal,
                           KitWrapAxisOf(position, horizontal) + (distance < -extent ? span : -span));
            distance = KitWrapAxisOf(candidate, horizontal) - centreAlong;
            const int32_t dataIndex = KitMath::RoundHalfEven(KitWrapAxisOf(candidate, horizontal) / spacing);
            // An item whose new index would fall outside the bounds stays where it is and is not
            // reported.
            if (unbounded || (firstIndex <= dataIndex && dataIndex <= lastIndex))
            {
                item->set_localPosition(candidate);
                InitItem(item, i);
            }
            else
                allInRange = false;
        }
        else if (firstPass)
            InitItem(item, i);
        if (cullItems)
        {
            const KestrumEngine::Vector2 offset = clipPanel->GetClipOffset();
            distance +=
                (horizontal ? offset.x : offset.y) - KitWrapAxisOf(ownTransform->get_localPosition(), horizontal);
            KestrumEngine::GameObject* object = item->get_gameObject();
            // An item that is being pressed keeps its active state until a later pass.
            if (!UICamera::IsPressTarget(object))
                ZindleTools::SetTreeActive(object, low < distance && distance < high, false);
        }
    }
    // The scroll view is told to stay inside its panel once the bounds have held an item back.
    // Without bounds this is always false.
    if (KitAlive(scrollView))
        scrollView->keepInsidePanel = !allInRange;
}

// The signature given for Invoke must match the argument list that KitWrapItemPlaced::Invoke packs
// by hand.
CORVANE_DEFINE_CLASS(KitWrapItemPlaced, WidgetKitAssembly, "", "KitWrapItemPlaced",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(KestrumEngine::GameObject*, int32_t, int32_t)>("Invoke"))
CORVANE_DEFINE_CLASS(KitWrapContent, WidgetKitAssembly, "", "KitWrapContent", corvane::kClassPublic,
                     corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>(
                         "Zindle/Interaction/Wrap Content")),
                     CORVANE_FIELD(itemSpacing, corvane::kFieldPublic), CORVANE_FIELD(cullItems, corvane::kFieldPublic),
                     CORVANE_FIELD(firstIndex, corvane::kFieldPublic), CORVANE_FIELD(lastIndex, corvane::kFieldPublic),
                     CORVANE_FIELD(onItemPlaced, corvane::kFieldPublic),
                     CORVANE_FIELD(ownTransform, corvane::kFieldPrivate),
                     CORVANE_FIELD(clipPanel, corvane::kFieldPrivate),
                     CORVANE_FIELD(scrollView, corvane::kFieldPrivate),
                     CORVANE_FIELD(horizontal, corvane::kFieldPrivate),
                     CORVANE_FIELD(firstPass, corvane::kFieldPrivate), CORVANE_FIELD(items, corvane::kFieldPrivate),
                     CORVANE_METHOD(Start, corvane::kMethodPrivate),
                     CORVANE_METHOD(OnValidate, corvane::kMethodPrivate), CORVANE_METHOD(OnClipMoved),
                     CORVANE_METHOD(SortByScrollAxis), CORVANE_METHOD(SortByName), CORVANE_METHOD(FindScrollView),
                     CORVANE_METHOD(InitItem), CORVANE_METHOD(LayOutItems), CORVANE_METHOD(WrapItems))
