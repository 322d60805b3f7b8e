#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/UI/RectDriverTracker.h"
#include "UISystem/EventSystem/UIComponentBase.h"
#include "UISystem/Layout/LayoutInterfaces.h"

#include <cmath>
#include <type_traits>

namespace KestrumEngine
{
class RectOffset;
class RectTransform;
}

// The base of the layout groups, which size and place the child rects of their own rect: it
// collects the children that take part, keeps the group's own minimum, preferred and flexible
// sizes for the layout above it, aligns the content inside the padding and places one child on one
// axis. Any change that affects the layout lays the group out again in the next layout pass.
class LayoutGroup : public UIComponentBase, public ILayoutElement
{
    CORVANE_CLASS(LayoutGroup, UIComponentBase)
    using RectList = System::Collections::Generic::List<KestrumEngine::RectTransform*>;

    LayoutGroup();

    KestrumEngine::RectOffset* get_padding() { return m_Padding; }
    void set_padding(KestrumEngine::RectOffset* value);
    // Where leftover space goes: 0 upper left, 4 middle centre, 8 lower right.
    int32_t get_childAlignment() { return m_ChildAlignment; }
    void set_childAlignment(int32_t value) { SetProperty(m_ChildAlignment, value); }
    KestrumEngine::RectTransform* get_rectTransform();
    RectList* get_rectChildren() { return m_RectChildren; }

    // Collects the children that take part; the concrete groups call it first.
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override = 0;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    float get_minWidth() override { return GetTotalMinSize(0); }
    float get_preferredWidth() override { return GetTotalPreferredSize(0); }
    float get_flexibleWidth() override { return GetTotalFlexibleSize(0); }
    float get_minHeight() override { return GetTotalMinSize(1); }
    float get_preferredHeight() override { return GetTotalPreferredSize(1); }
    float get_flexibleHeight() override { return GetTotalFlexibleSize(1); }
    int32_t get_layoutPriority() override { return 0; }

    float GetTotalMinSize(int32_t axis) { return Component(m_TotalMinSize, axis); }
    float GetTotalPreferredSize(int32_t axis) { return Component(m_TotalPreferredSize, axis); }
    float GetTotalFlexibleSize(int32_t axis) { return Component(m_TotalFlexibleSize, axis); }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int32_t axis);
    // Where content of the required size (padding not counted) starts on the axis, measured from the
    // left or downwards from the top: the padding plus the alignment's share of the surplus, which
    // may be negative.
    float GetStartOffset(int32_t axis, float requiredSpaceWithoutPadding);
    // Anchors the child to the left (axis 0) or top (axis 1) edge, at the position and size.
    void SetChildAlongAxis(KestrumEngine::RectTransform* child, int32_t axis, float position, float size);

    // The same operations under the names the rest of the layout system calls them by.
    KestrumEngine::RectOffset* get_edgeInsets() { return get_padding(); }
    int32_t get_childAnchor() { return get_childAlignment(); }
    RectList* get_layoutChildren() { return get_rectChildren(); }
    void SetLayoutTotals(float totalMin, float totalPreferred, float totalFlexible, int32_t axis)
    {
        SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
    }
    float GetLeadingOffset(int32_t axis, float requiredSpaceWithoutPadding)
    {
        return GetStartOffset(axis, requiredSpaceWithoutPadding);
    }
    void PlaceChildAlongAxis(KestrumEngine::RectTransform* child, int32_t axis, float position, float size)
    {
        SetChildAlongAxis(child, axis, position, size);
    }
    void ApplyLayoutX() { SetLayoutHorizontal(); }
    void MarkLayoutDirty() { SetDirty(); }
    // No parent, or no layout group (enabled or not) on the parent.
    bool get_isRootGroup();
    void ApplyLayoutY() { SetLayoutVertical(); }

    void OnEnable() override;
    void OnDisable() override;
    // Only the topmost group reacts to its own size: a nested one is sized by the group above.
    void OnRectTransformDimensionsChange() override;
    void OnDidApplyAnimationProperties() override { SetDirty(); }
    virtual void OnTransformChildrenChanged() { SetDirty(); }

    KestrumEngine::RectOffset* m_Padding = nullptr;
    int32_t m_ChildAlignment = 0;
    KestrumEngine::RectTransform* m_Rect = nullptr;
    KestrumEngine::RectDriverTracker m_Tracker{};
    KestrumEngine::Vector2 m_TotalMinSize{0.0f, 0.0f};
    KestrumEngine::Vector2 m_TotalPreferredSize{0.0f, 0.0f};
    KestrumEngine::Vector2 m_TotalFlexibleSize{0.0f, 0.0f};
    RectList* m_RectChildren = nullptr;

protected:
    // Stores a changed value and lays the group out again. Values compare exactly: a vector
    // nearer than the approximate equality's bound is still a change, NaN stays NaN and -0 is 0.
    template<class T>
    void SetProperty(T& current, T value)
    {
        if (SameValue(current, value))
            return;
        current = value;
        SetDirty();
    }
    template<class T>
    static bool SameValue(const T& current, const T& value)
    {
        if constexpr (std::is_same_v<T, float>)
            return current == value || (std::isnan(current) && std::isnan(value));
        else if constexpr (std::is_same_v<T, KestrumEngine::Vector2>)
            return SameValue(current.x, value.x) && SameValue(current.y, value.y);
        else
            return current == value;
    }
    // Marks the group's rect for a layout pass, while the group is active.
    void SetDirty();
    // The padding's left + right (axis 0) or top + bottom (axis 1).
    float PaddingSum(int32_t axis);
    // The padding's left (axis 0) or top (axis 1); a null padding is 0 on both.
    float PaddingLeading(int32_t axis);

private:
    static float Component(KestrumEngine::Vector2 value, int32_t axis) { return axis == 0 ? value.x : value.y; }
    // Whether the child's layout-ignore components leave it in: none, or one that does not ignore.
    static bool TakesPart(KestrumEngine::RectTransform* child);
};
