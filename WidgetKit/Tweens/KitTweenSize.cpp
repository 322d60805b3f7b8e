/*
 * Resizes a widget's height or width in whole pixels. Begin takes a widget and hands its object to
 * BeginTowards, which records the current size as the start; ApplyProgress blends in floating
 * point, rounds and writes through set_value. Both accessors find the widget with WidgetOf and its
 * cached pointer. The width tween can also ask for a table layout after each write, until a
 * request fails.
 */
#include "WidgetKit/Tweens/KitTweenSize.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Generics/ObjectUtilities.h"
#include "ScriptAPI/Math/Mathf.h"
#include "WidgetKit/Kernel/KitWidget.h"
#include "WidgetKit/Tweens/KitTweenBegin.h"
#include "WidgetKit/WidgetKitAssembly.h"

namespace
{
// Looked up again whenever it is missing.
KitWidget* WidgetOf(KitTweener* tween, KitWidget*& cached)
{
    // The reference lets the result land in the tween's tweenedWidget, so later calls skip the
    // lookup while the widget lives.
    if (!KitAlive(cached))
        cached = tween->GetComponent<KitWidget>();
    return KitAlive(cached) ? cached : nullptr;
}

// To the nearest whole pixel, halves to the even one.
int32_t BlendPixels(int32_t start, int32_t end, float factor)
{
    // From 10 to 15 at factor 0.5 the blend is 12.5 and becomes 12; from 10 to 17 it is 13.5 and
    // becomes 14.
    return KestrumEngine::Mathf::RoundToInt(BlendUnclamped(static_cast<float>(start), static_cast<float>(end), factor));
}
}

KitTweenHeight* KitTweenHeight::Begin(KitWidget* widget, float duration, int32_t height)
{
    // Checked here because get_gameObject is called on the widget before BeginTowards can test
    // anything; a null result means no tween was started.
    return KitAlive(widget) ? BeginTowards<KitTweenHeight>(widget->get_gameObject(), duration, height) : nullptr;
}

int32_t KitTweenHeight::get_value()
{
    KitWidget* widget = WidgetOf(this, tweenedWidget);
    // Without a widget, BeginTowards records a start of 0.
    return widget != nullptr ? widget->get_height() : 0;
}

void KitTweenHeight::set_value(int32_t height)
{
    if (KitWidget* widget = WidgetOf(this, tweenedWidget))
        widget->set_height(height);
}

void KitTweenHeight::ApplyProgress(float factor, bool)
{
    set_value(BlendPixels(startValue, endValue, factor));
}

KitTweenWidth* KitTweenWidth::Begin(KitWidget* widget, float duration, int32_t width)
{
    return KitAlive(widget) ? BeginTowards<KitTweenWidth>(widget->get_gameObject(), duration, width) : nullptr;
}

int32_t KitTweenWidth::get_value()
{
    KitWidget* widget = WidgetOf(this, tweenedWidget);
    return widget != nullptr ? widget->get_width() : 0;
}

void KitTweenWidth::set_value(int32_t width)
{
    if (KitWidget* widget = WidgetOf(this, tweenedWidget))
        widget->set_width(width);
}

void KitTweenWidth::ApplyProgress(float factor, bool)
{
    // The width is written before the layout is requested, so that the layout can see the new
    // size.
    set_value(BlendPixels(startValue, endValue, factor));
    if (!updateTable)
        return;
    // An unset hook or a false result clears the flag on the tween itself, so later steps skip the
    // request until updateTable is set again.
    if (requestTableLayout == nullptr || !requestTableLayout(get_gameObject(), tweenedTable))
        updateTable = false;
}

CORVANE_DEFINE_CLASS(KitTweenHeight, WidgetKitAssembly, "", "KitTweenHeight", corvane::kClassPublic,
                     corvane::ClassAttributes(
                         corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/Tween/Tween Height")),
                     CORVANE_FIELD(startValue, corvane::kFieldPublic), CORVANE_FIELD(endValue, corvane::kFieldPublic),
                     CORVANE_FIELD(tweenedWidget, corvane::kFieldPrivate), CORVANE_METHOD(CaptureStart),
                     CORVANE_METHOD(CaptureEnd), CORVANE_METHOD(ApplyStart), CORVANE_METHOD(ApplyEnd),
                     CORVANE_METHOD(Begin), CORVANE_METHOD(get_value), CORVANE_METHOD(set_value))
CORVANE_DEFINE_CLASS(
    KitTweenWidth, WidgetKitAssembly, "", "KitTweenWidth", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/Tween/Tween Width")),
    CORVANE_FIELD(startValue, corvane::kFieldPublic), CORVANE_FIELD(endValue, corvane::kFieldPublic),
    CORVANE_FIELD(updateTable, corvane::kFieldPublic), CORVANE_FIELD(tweenedWidget, corvane::kFieldPrivate),
    CORVANE_FIELD(tweenedTable, corvane::kFieldPrivate), CORVANE_METHOD(CaptureStart), CORVANE_METHOD(CaptureEnd),
    CORVANE_METHOD(ApplyStart), CORVANE_METHOD(ApplyEnd), CORVANE_METHOD(SetStartToCurrentValue),
    CORVANE_METHOD(SetEndToCurrentValue), CORVANE_METHOD(SetCurrentValueToStart), CORVANE_METHOD(SetCurrentValueToEnd),
    CORVANE_METHOD(Begin), CORVANE_METHOD(get_value), CORVANE_METHOD(set_value))
