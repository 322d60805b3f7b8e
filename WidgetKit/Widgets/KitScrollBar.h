#pragma once

#include "WidgetKit/Widgets/KitSlider.h"

// A slider whose fill is a movable thumb: barLength is the visible fraction of the scrolled
// content, the value the thumb's place in the remaining travel.
class KitScrollBar : public KitSlider
{
    CORVANE_CLASS(KitScrollBar, KitSlider)

    float get_barLength() { return barLength; }
    // Clamped; a change marks the visuals and, on a live bar, reports and redraws.
    void set_barLength(float value);
    // Obsolete form, kept with its message.
    float get_scrollValue() { return get_value(); }
    void set_scrollValue(float value) { set_value(value); }

    void UpgradeLegacy() override;
    void AfterStart() override;
    float ValueAtLocalPoint(KestrumEngine::Vector2 localPoint) override;
    void Refresh() override;

    float barLength = 1.0f;
    // Old serialized forms, converted at start.
    float legacyScroll = 0.0f;
    // 0 horizontal, 1 vertical, 2 converted.
    int32_t legacyBarAxis = 2;
};
