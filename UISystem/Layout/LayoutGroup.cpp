/*
 * Holds the steps the concrete groups build on. The horizontal input step collects the children
 * that take part, the derived group stores its totals per axis, and the set-layout steps then use
 * GetStartOffset and SetChildAlongAxis to place each child. The child list, the totals and the
 * driver tracker are shared between these steps, so the horizontal input step has to come first.
 * Property changes and component callbacks lead to a rebuild request for the group's rect.
 */
#include "UISystem/Layout/LayoutGroup.h"

#include "ScriptAPI/IMGUI/RectOffset.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ObjectConversions.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/EventSystem/SharedListPool.h"
#include "UISystem/Rebuild/CanvasRebuildRegistry.h"
#include "UISystem/UISystemAssembly.h"

using KestrumEngine::RectTransform;

LayoutGroup::LayoutGroup()
{
    m_Padding = KestrumEngine::RectOffset::New();
    m_RectChildren = RectList::New();
}

// Either side may be null, so m_Padding is tested before Equals is called on it. Null replacing
// null returns early, while going from null to a padding, or back, stores the value and marks the
// layout.
void LayoutGroup::set_padding(KestrumEngine::RectOffset* value)
{
    // Null is a padding of its own: none on every edge while the layout runs.
    if (value == nullptr ? m_Padding == nullptr : m_Padding != nullptr && m_Padding->Equals(value))
        return;
    m_Padding = value;
    SetDirty();
}

RectTransform* LayoutGroup::get_rectTransform()
{
    // The lookup result is cached, and repeated as long as m_Rect compares equal to null.
    if (KestrumEngine::Object::op_Equality(m_Rect, nullptr))
        m_Rect = GetComponent<RectTransform>();
    return m_Rect;
}

// One ignorer that answers false is enough to keep the child: with two of them answering true and
// false, it takes part. Only when there are ignorers and all answer true is it left out. Their
// enabled state is not looked at.
bool LayoutGroup::TakesPart(RectTransform* child)
{
    using ComponentListPool = SharedListPool<KestrumEngine::Component*>;
    ComponentListPool::PooledList* components = ComponentListPool::Get();
    child->GetComponents(KestrumEngine::TypeOf<KestrumEngine::Component>(), components);
    bool anyIgnorer = false;
    bool takesPart = false;
    for (int32_t i = 0; i < components->get_Count() && !takesPart; ++i)
    {
        auto* ignorer = dynamic_cast<ILayoutIgnorer*>(components->get_Item(i));
        if (ignorer == nullptr)
            continue;
        anyIgnorer = true;
        takesPart = !ignorer->get_ignoreLayout();
    }
    // The list is borrowed from a shared pool, so it goes back before the result is returned, and
    // no reference to it may be kept.
    ComponentListPool::Release(components);
    return !anyIgnorer || takesPart;
}

void LayoutGroup::CalculateLayoutInputHorizontal()
{
    m_RectChildren->Clear();
    RectTransform* rect = get_rectTransform();
    // Without a rect the group ends up with an empty child list, not the one from the last pass.
    if (KestrumEngine::Object::op_Equality(rect, nullptr))
        return;
    for (int32_t i = 0; i < rect->get_childCount(); ++i)
    {
        auto* child = KestrumEngine::SoftCast<RectTransform>(rect->GetChild(i));
        // Children whose transform is not a RectTransform, or that are inactive in the hierarchy,
        // get no cell and no space.
        if (child == nullptr || !child->get_gameObject()->get_activeInHierarchy())
            continue;
        if (TakesPart(child))
            m_RectChildren->Add(child);
    }
    // Drops the records of the previous pass; SetChildAlongAxis adds one again for each child it
    // places.
    m_Tracker.Clear();
}

// Writes one component of each total, x for axis 0 and y otherwise, so the vertical step leaves
// the width results in place.
void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int32_t axis)
{
    (axis == 0 ? m_TotalMinSize.x : m_TotalMinSize.y) = totalMin;
    (axis == 0 ? m_TotalPreferredSize.x : m_TotalPreferredSize.y) = totalPreferred;
    (axis == 0 ? m_TotalFlexibleSize.x : m_TotalFlexibleSize.y) = totalFlexible;
}

float LayoutGroup::PaddingSum(int32_t axis)
{
    if (m_Padding == nullptr)
        return 0.0f;
    return static_cast<float>(axis == 0 ? m_Padding->get_horizontal() : m_Padding->get_vertical());
}

float LayoutGroup::PaddingLeading(int32_t axis)
{
    if (m_Padding == nullptr)
        return 0.0f;
    return static_cast<float>(axis == 0 ? m_Padding->get_left() : m_Padding->get_top());
}

// With a width of 300, left padding 10, right padding 20 and 170 of content, the surplus is 100;
// centred content starts at 10 + 100 * 0.5 = 60. If the content needs 370, the surplus is -100 and
// the start is -40, so it overflows around the centre.
float LayoutGroup::GetStartOffset(int32_t axis, float requiredSpaceWithoutPadding)
{
    const float required = requiredSpaceWithoutPadding + PaddingSum(axis);
    const KestrumEngine::Rect rect = get_rectTransform()->get_rect();
    const float available = axis == 0 ? rect.width : rect.height;
    const float surplus = available - required;
    // The alignment numbers a 3 by 3 grid row by row: 5 gives column 2 (right) and row 1 (middle),
    // and the factor 0.5 turns 0, 1, 2 into 0, 0.5 and 1 of the surplus.
    const int32_t alignment = axis == 0 ? m_ChildAlignment % 3 : m_ChildAlignment / 3;
    const float leading = PaddingLeading(axis);
    return leading + surplus * (static_cast<float>(alignment) * 0.5f);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int32_t axis, float position, float size)
{
    if (KestrumEngine::Object::op_Equality(child, nullptr))
        return;
    // The anchored position, both anchors and the size on the axis.
    m_Tracker.Add(this, child, axis == 0 ? 0x1502 : 0x2A04);
    child->SetEdgeInsetAndSize(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, position, size);
}

// Looks at the direct parent only, so a group separated from an outer group by a plain object
// counts as a root.
bool LayoutGroup::get_isRootGroup()
{
    KestrumEngine::Transform* parent = get_transform()->get_parent();
    if (KestrumEngine::Object::op_Equality(parent, nullptr))
        return true;
    using ComponentListPool = SharedListPool<KestrumEngine::Component*>;
    ComponentListPool::PooledList* components = ComponentListPool::Get();
    parent->GetComponents(KestrumEngine::TypeOf<KestrumEngine::Component>(), components);
    bool parentIsGroup = false;
    // ILayoutGroup is attached through the class registration and is not a C++ base of
    // LayoutGroup, so the test asks the runtime class instead of using dynamic_cast as TakesPart
    // does.
    for (int32_t i = 0; i < components->get_Count() && !parentIsGroup; ++i)
        parentIsGroup = KestrumEngine::detail::IsInstanceOf(components->get_Item(i), corvane::ClassOf<ILayoutGroup>());
    ComponentListPool::Release(components);
    return !parentIsGroup;
}

void LayoutGroup::OnRectTransformDimensionsChange()
{
    if (get_isRootGroup())
        SetDirty();
}

void LayoutGroup::OnEnable()
{
    SetDirty();
}

void LayoutGroup::OnDisable()
{
    // Releases the driven children, then marks the rect directly: SetDirty would drop the request
    // if the group already counts as inactive.
    m_Tracker.Clear();
    CanvasRebuildRegistry::MarkLayoutDirty(get_rectTransform());
}

void LayoutGroup::SetDirty()
{
    if (IsActive())
        CanvasRebuildRegistry::MarkLayoutDirty(get_rectTransform());
}

namespace
{
using corvane::Attribute;
using KestrumEngine::SerializeField;
using KestrumEngine::Serialization::FormerlySerializedAsAttribute;
}

// ILayoutController and ILayoutGroup are declared here, which is what get_isRootGroup finds on a
// parent. Data saved under the name m_Alignment still loads into m_ChildAlignment.
CORVANE_DEFINE_CLASS(
    LayoutGroup, UISystemAssembly, "KestrumEngine.UI", "LayoutGroup", corvane::kClassPublic | corvane::kClassAbstract,
    corvane::Implements<ILayoutController, ILayoutGroup>(),
    CORVANE_FIELD(m_Padding, corvane::kFieldFamily).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_ChildAlignment, corvane::kFieldFamily)
        .With(Attribute<SerializeField>(), Attribute<FormerlySerializedAsAttribute>("m_Alignment")),
    CORVANE_FIELD(m_Rect, corvane::kFieldPrivate), CORVANE_FIELD(m_RectChildren, corvane::kFieldPrivate),
    CORVANE_METHOD(get_padding), CORVANE_METHOD(set_padding), CORVANE_METHOD(get_childAlignment),
    CORVANE_METHOD(set_childAlignment), CORVANE_METHOD(SetLayoutHorizontal), CORVANE_METHOD(SetLayoutVertical),
    CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnRectTransformDimensionsChange),
    CORVANE_METHOD(OnTransformChildrenChanged), CORVANE_METHOD(get_isRootGroup), CORVANE_METHOD(MarkLayoutDirty),
    CORVANE_METHOD(get_rectTransform), CORVANE_METHOD(get_rectChildren), CORVANE_METHOD(get_edgeInsets),
    CORVANE_METHOD(get_childAnchor), CORVANE_METHOD(get_layoutChildren), CORVANE_METHOD(get_minWidth),
    CORVANE_METHOD(get_preferredWidth), CORVANE_METHOD(get_flexibleWidth), CORVANE_METHOD(get_minHeight),
    CORVANE_METHOD(get_preferredHeight), CORVANE_METHOD(get_flexibleHeight), CORVANE_METHOD(get_layoutPriority))
