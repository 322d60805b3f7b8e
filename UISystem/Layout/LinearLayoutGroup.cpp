/*
 * Works out a line group's own size from its children and then gives each child its position and
 * extent, one axis per call. On each axis the size step must come before the placing step, which
 * reads back the totals the size step stored. Both compare the axis with the group's direction:
 * along the line sizes add up, across it the largest child decides.
 */
#include "UISystem/Layout/LinearLayoutGroup.h"

#include "ScriptAPI/IMGUI/RectOffset.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/Layout/LayoutQuery.h"
#include "UISystem/UISystemAssembly.h"

#include <algorithm>

using KestrumEngine::Mathf;
using KestrumEngine::RectTransform;

LinearLayoutGroup::ChildSizes LinearLayoutGroup::SizesOf(RectTransform* child, int32_t axis)
{
    ChildSizes sizes{LayoutQuery::GetMinSize(child, axis), LayoutQuery::GetPreferredSize(child, axis),
                     LayoutQuery::GetFlexibleSize(child, axis)};
    // Raises the flexible size but never lowers it: 0 becomes 1, while 3 stays 3.
    if (axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight)
        sizes.flexible = std::max(sizes.flexible, 1.0f);
    return sizes;
}

void LinearLayoutGroup::CalcAlongAxis(int32_t axis, bool isVertical)
{
    const float padding = PaddingSum(axis);
    float totalMin = padding;
    float totalPreferred = padding;
    float totalFlexible = 0.0f;
    // True for axis 1 in a vertical group and for axis 0 in a horizontal one.
    const bool alongLine = (axis == 1) == isVertical;
    RectList* children = get_rectChildren();
    for (int32_t i = 0; i < children->get_Count(); ++i)
    {
        const ChildSizes sizes = SizesOf(children->get_Item(i), axis);
        if (alongLine)
        {
            totalMin += sizes.min + m_Spacing;
            totalPreferred += sizes.preferred + m_Spacing;
            totalFlexible += sizes.flexible;
        }
        else
        {
            // Across the line each child is measured with the full padding: with padding 10,
            // children of 30 and 50 give 60.
            totalMin = std::max(sizes.min + padding, totalMin);
            totalPreferred = std::max(sizes.preferred + padding, totalPreferred);
            totalFlexible = std::max(sizes.flexible, totalFlexible);
        }
    }
    if (alongLine && children->get_Count() > 0)
    {
        // The loop added a spacing after each child, one more than there are gaps. With padding
        // 10, spacing 5 and children of 20 and 30, the sum 70 becomes 65. An empty group added
        // none, so nothing is taken off.
        totalMin -= m_Spacing;
        totalPreferred -= m_Spacing;
    }
    // A child may report a preferred size below its minimum, so the preferred total is lifted to
    // at least the minimum.
    SetLayoutInputForAxis(totalMin, std::max(totalMin, totalPreferred), totalFlexible, axis);
}

void LinearLayoutGroup::SetChildrenAlongAxis(int32_t axis, bool isVertical)
{
    const KestrumEngine::Rect rect = get_rectTransform()->get_rect();
    const float size = axis == 0 ? rect.width : rect.height;
    const float padding = PaddingSum(axis);
    RectList* children = get_rectChildren();
    if ((axis == 1) != isVertical)
    {
        // With size 100 and padding 10, inner is 90. A child with minimum 20 and preferred 60 gets
        // 60 if inflexible and 90 if flexible; one with minimum 95 keeps 95 and overflows.
        const float inner = size - padding;
        for (int32_t i = 0; i < children->get_Count(); ++i)
        {
            RectTransform* child = children->get_Item(i);
            const ChildSizes sizes = SizesOf(child, axis);
            // A flexible child fills the line's depth, an inflexible one grows to its preferred size.
            const float extent = Mathf::Clamp(inner, sizes.min, sizes.flexible > 0.0f ? size : sizes.preferred);
            SetChildAlongAxis(child, axis, GetStartOffset(axis, extent), extent);
        }
        return;
    }
    float position = PaddingLeading(axis);
    const float totalMin = GetTotalMinSize(axis);
    const float totalPreferred = GetTotalPreferredSize(axis);
    const float totalFlexible = GetTotalFlexibleSize(axis);
    // With room to spare and no flexible child, the children are aligned as one block. The stored
    // total includes the padding, which is taken off to get the block's own length.
    if (totalFlexible == 0.0f && totalPreferred < size)
        position = GetStartOffset(axis, totalPreferred - padding);
    // Space below the minimum is not shared out: children keep their minimum and overflow.
    const float towardsPreferred =
        totalMin == totalPreferred ? 0.0f : Mathf::Saturate((size - totalMin) / (totalPreferred - totalMin));
    // With minimum 100, preferred 150 and flexible 2 in total, a size of 120 moves each child 0.4
    // of the way to its preferred size. A size of 200 gives the full preferred size plus 25 per
    // flexible unit.
    const float perFlexibleUnit =
        size > totalPreferred && totalFlexible > 0.0f ? (size - totalPreferred) / totalFlexible : 0.0f;
    for (int32_t i = 0; i < children->get_Count(); ++i)
    {
        RectTransform* child = children->get_Item(i);
        const ChildSizes sizes = SizesOf(child, axis);
        const float extent =
            Mathf::Lerp(sizes.min, sizes.preferred, towardsPreferred) + sizes.flexible * perFlexibleUnit;
        SetChildAlongAxis(child, axis, position, extent);
        position += extent + m_Spacing;
    }
}

namespace
{
using corvane::Attribute;
using KestrumEngine::SerializeField;
}

CORVANE_DEFINE_CLASS(LinearLayoutGroup, UISystemAssembly, "KestrumEngine.UI", "LinearLayoutGroup",
                     corvane::kClassPublic | corvane::kClassAbstract,
                     CORVANE_FIELD(m_Spacing, corvane::kFieldFamily).With(Attribute<SerializeField>()),
                     CORVANE_FIELD(m_ChildForceExpandWidth, corvane::kFieldFamily).With(Attribute<SerializeField>()),
                     CORVANE_FIELD(m_ChildForceExpandHeight, corvane::kFieldFamily).With(Attribute<SerializeField>()),
                     CORVANE_METHOD(get_spacing), CORVANE_METHOD(set_spacing),
                     CORVANE_METHOD(get_childForceExpandWidth), CORVANE_METHOD(set_childForceExpandWidth),
                     CORVANE_METHOD(get_childForceExpandHeight), CORVANE_METHOD(set_childForceExpandHeight))
