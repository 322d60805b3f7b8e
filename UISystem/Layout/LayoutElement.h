#pragma once

#include "UISystem/EventSystem/UIComponentBase.h"
#include "UISystem/Layout/LayoutInterfaces.h"

// Overrides the sizes its rect reports to the layout (any of the six, -1 when not set), or takes the
// rect out of its parent group's layout. It speaks above the rect's other layout elements.
class LayoutElement : public UIComponentBase, public ILayoutElement, public ILayoutIgnorer
{
    CORVANE_CLASS(LayoutElement, UIComponentBase)

    bool get_ignoreLayout() override { return m_IgnoreLayout; }
    void set_ignoreLayout(bool value);
    float get_minWidth() override { return m_MinWidth; }
    void set_minWidth(float value) { SetSize(m_MinWidth, value); }
    float get_minHeight() override { return m_MinHeight; }
    void set_minHeight(float value) { SetSize(m_MinHeight, value); }
    float get_preferredWidth() override { return m_PreferredWidth; }
    void set_preferredWidth(float value) { SetSize(m_PreferredWidth, value); }
    float get_preferredHeight() override { return m_PreferredHeight; }
    void set_preferredHeight(float value) { SetSize(m_PreferredHeight, value); }
    float get_flexibleWidth() override { return m_FlexibleWidth; }
    void set_flexibleWidth(float value) { SetSize(m_FlexibleWidth, value); }
    float get_flexibleHeight() override { return m_FlexibleHeight; }
    void set_flexibleHeight(float value) { SetSize(m_FlexibleHeight, value); }
    int32_t get_layoutPriority() override { return 1; }
    // The overrides are stored, not worked out.
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}

    // The same members under the names the rest of the layout system calls them by.
    bool get_excludeFromLayout() { return get_ignoreLayout(); }
    void set_excludeFromLayout(bool value) { set_ignoreLayout(value); }
    float get_minimumWidth() { return m_MinWidth; }
    void set_minimumWidth(float value) { set_minWidth(value); }
    float get_minimumHeight() { return m_MinHeight; }
    void set_minimumHeight(float value) { set_minHeight(value); }
    float get_idealWidth() { return m_PreferredWidth; }
    void set_idealWidth(float value) { set_preferredWidth(value); }
    float get_idealHeight() { return m_PreferredHeight; }
    void set_idealHeight(float value) { set_preferredHeight(value); }
    float get_stretchWidth() { return m_FlexibleWidth; }
    void set_stretchWidth(float value) { set_flexibleWidth(value); }
    float get_stretchHeight() { return m_FlexibleHeight; }
    void set_stretchHeight(float value) { set_flexibleHeight(value); }
    int32_t get_sourcePriority() { return get_layoutPriority(); }
    void MarkLayoutDirty() { SetDirty(); }

    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    void OnTransformParentChanged() override { SetDirty(); }
    void OnDidApplyAnimationProperties() override { SetDirty(); }
    void OnBeforeTransformParentChanged() override { SetDirty(); }

    bool m_IgnoreLayout = false;
    float m_MinWidth = -1.0f;
    float m_MinHeight = -1.0f;
    float m_PreferredWidth = -1.0f;
    float m_PreferredHeight = -1.0f;
    float m_FlexibleWidth = -1.0f;
    float m_FlexibleHeight = -1.0f;

private:
    void SetSize(float& size, float value);
    // Lays out the group above again; only while the element is active.
    void SetDirty();
};
