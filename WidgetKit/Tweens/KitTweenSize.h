#pragma once

#include "WidgetKit/Tweens/KitTweener.h"

#include <cstdint>

namespace KestrumEngine
{
class CorvaneBehaviour;
class GameObject;
}
class KitWidget;

// Tweens the pixel height of the object's widget, through the widget's own size rules.
class KitTweenHeight : public KitTweener
{
    CORVANE_CLASS(KitTweenHeight, KitTweener)

    // Placed on the widget's object, from its height.
    static KitTweenHeight* Begin(KitWidget* widget, float duration, int32_t height);
    // 0 and no write without a widget.
    int32_t get_value();
    void set_value(int32_t height);
    void ApplyProgress(float factor, bool finished) override;
    void CaptureStart() { startValue = get_value(); }
    void CaptureEnd() { endValue = get_value(); }
    void ApplyStart() { set_value(startValue); }
    void ApplyEnd() { set_value(endValue); }

    int32_t startValue = 100;
    int32_t endValue = 100;
    KitWidget* tweenedWidget = nullptr;
};

// Tweens the pixel width of the object's widget, through the widget's own size rules.
class KitTweenWidth : public KitTweener
{
    CORVANE_CLASS(KitTweenWidth, KitTweener)

    // Placed on the widget's object, from its width.
    static KitTweenWidth* Begin(KitWidget* widget, float duration, int32_t width);
    // 0 and no write without a widget.
    int32_t get_value();
    void set_value(int32_t width);
    int32_t get_width() { return get_value(); }
    void set_width(int32_t width) { set_value(width); }
    // With updateTable, each step also asks the nearest table above to lay out again; without a
    // table the request is dropped for good.
    void ApplyProgress(float factor, bool finished) override;
    void CaptureStart() { startValue = get_value(); }
    void CaptureEnd() { endValue = get_value(); }
    void ApplyStart() { set_value(startValue); }
    void ApplyEnd() { set_value(endValue); }
    void SetStartToCurrentValue() { CaptureStart(); }
    void SetEndToCurrentValue() { CaptureEnd(); }
    void SetCurrentValueToStart() { ApplyStart(); }
    void SetCurrentValueToEnd() { ApplyEnd(); }

    // Asks the table to lay out again, first finding the nearest one above the object when the
    // table given is gone; false without one. The table installs it before main
    // (Widgets/KitTable.cpp).
    using TableLayoutRequest = bool (*)(KestrumEngine::GameObject* object, KestrumEngine::CorvaneBehaviour*& table);
    static inline TableLayoutRequest requestTableLayout = nullptr;

    int32_t startValue = 100;
    int32_t endValue = 100;
    bool updateTable = false;
    KitWidget* tweenedWidget = nullptr;
    KestrumEngine::CorvaneBehaviour* tweenedTable = nullptr;
};
