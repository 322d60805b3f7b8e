#pragma once

#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "WidgetKit/Core/EventDelegate.h"

#include <cstdint>

namespace KestrumEngine
{
class Camera;
class Transform;
}
namespace System
{
class Action;
}
class KitWidget;

// The direction a bar fills in: 0 and 1 horizontal, 2 and 3 vertical; 1 and 3 inverted.
enum class KitBarFill : int32_t
{
    FromLeft = 0,
    FromRight = 1,
    FromBottom = 2,
    FromTop = 3,
};

// Shows a value in 0..1 with a background widget, a foreground widget cut (or filled) to the value
// and an optional knob at the end of the filled part; optionally snapped to a number of steps. The
// base of the slider and the scroll bar, which add the input.
class KitProgressBar : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitProgressBar, KestrumEngine::CorvaneBehaviour)

    // The bar whose change callbacks are running.
    static inline KitProgressBar* current = nullptr;

    KestrumEngine::Transform* get_barTransform();
    KestrumEngine::Camera* get_barCamera();
    KitWidget* get_frontWidget() { return frontWidget; }
    void set_frontWidget(KitWidget* value);
    KitWidget* get_backWidget() { return backWidget; }
    void set_backWidget(KitWidget* value);
    KitBarFill get_fillDirection() { return direction; }
    void set_fillDirection(KitBarFill value);
    bool RunsHorizontally() { return direction == KitBarFill::FromLeft || direction == KitBarFill::FromRight; }
    bool RunsBackward() { return direction == KitBarFill::FromRight || direction == KitBarFill::FromTop; }
    // The stored value, snapped to the steps when there are two or more.
    float get_value();
    // Clamps and stores; a change of the shown value refreshes and reports it.
    void set_value(float value);
    float get_opacity();
    // Sets the alpha of the widgets and the knob's; their colliders work only while visible.
    void set_opacity(float value);
    float ValueAtScreenPoint(KestrumEngine::Vector2 screenPoint);
    virtual float ValueAtLocalPoint(KestrumEngine::Vector2 localPoint);
    virtual void Refresh();
    void PlaceKnob(KestrumEngine::Vector3 worldPoint);
    // For the controls built on the bar: old fields converted, start-up finished.
    virtual void UpgradeLegacy() {}
    virtual void AfterStart() {}

    // The names the scroll view and the controls use.
    KitWidget* get_track() { return backWidget; }
    KitWidget* get_fill() { return frontWidget; }
    KestrumEngine::Transform* get_handle() { return knob; }
    void RefreshVisuals() { Refresh(); }
    void PlaceHandle(KestrumEngine::Vector3 worldPoint) { PlaceKnob(worldPoint); }

    // Engine messages.
    void Start();
    void Update();
    void OnValidate();

    System::Action* dragEnded = nullptr;
    KestrumEngine::Transform* knob = nullptr;
    KitWidget* backWidget = nullptr;
    KitWidget* frontWidget = nullptr;
    float rawValue = 1.0f;
    KitBarFill direction = KitBarFill::FromLeft;
    KestrumEngine::Transform* barTransform = nullptr;
    bool needsRefresh = false;
    KestrumEngine::Camera* barCamera = nullptr;
    float grabOffset = 0.0f;
    int32_t stepCount = 0;
    EventDelegate::List* onChange = EventDelegate::List::New();

protected:
    // Runs the change callbacks with this bar as the current one, unless another bar's run.
    void ReportChange(bool evenWhenNoneCallable);
};
CORVANE_DECLARE_ENUM(KitBarFill)
