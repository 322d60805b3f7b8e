#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Events/ScriptEvent.h"
#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Math/Vector2.h"
#include "UISystem/EventSystem/UIComponentBase.h"
#include "UISystem/Layout/LayoutInterfaces.h"
#include "UISystem/Rebuild/CanvasRebuildElement.h"

namespace KestrumEngine
{
class RectTransform;
}
class PointerEventRecord;
class Scrollbar;

// The listeners of a scroll rect's normalised position.
class ScrollPositionEvent : public KestrumEngine::ScriptEvent<KestrumEngine::Vector2>
{
    CORVANE_CLASS(ScrollPositionEvent, KestrumEngine::ScriptEvent<KestrumEngine::Vector2>)
    static ScrollPositionEvent* New();
};

// What the content does at the view's edges: nothing, spring back after a drag, or never pass them.
enum class ScrollBoundsMode : int32_t
{
    Unbounded = 0,
    SpringBack = 1,
    HardStop = 2,
};
CORVANE_DECLARE_ENUM(ScrollBoundsMode)

// When a scroll rect's scrollbar shows: always, only when the content does not fit, or only then
// and with the view shrunk to make room for it.
enum class BarVisibility : int32_t
{
    AlwaysShown = 0,
    HideWhenFits = 1,
    HideAndResizeView = 2,
};
CORVANE_DECLARE_ENUM(BarVisibility)

// Scrolls a content rect inside a view by dragging, the wheel and from code, with momentum that
// decays per second, bounds that spring back or stop hard, and scrollbars that follow the position
// and can drive it, hidden when the content fits and optionally making room in the view.
class ScrollRect : public UIComponentBase, public CanvasRebuildElement, public ILayoutElement
{
    CORVANE_CLASS(ScrollRect, UIComponentBase)

    // How much a drag past an edge keeps, the speed tracking gain per second, the slowest speed kept.
    static constexpr float kResistance = 0.55f;
    static constexpr float kSpeedGain = 10.0f;
    static constexpr float kSlowestSpeed = 1.0f;

    ScrollRect();

    KestrumEngine::RectTransform* get_contentRect() { return contentRect; }
    void set_contentRect(KestrumEngine::RectTransform* value) { contentRect = value; }
    KestrumEngine::RectTransform* get_viewportRect() { return viewportRect; }
    void set_viewportRect(KestrumEngine::RectTransform* value);
    Scrollbar* get_horizontalBar() { return horizontalBar; }
    void set_horizontalBar(Scrollbar* value);
    Scrollbar* get_verticalBar() { return verticalBar; }
    void set_verticalBar(Scrollbar* value);
    void set_horizontalBarMode(BarVisibility value);
    void set_verticalBarMode(BarVisibility value);
    void set_horizontalBarGap(float value);
    void set_verticalBarGap(float value);
    ScrollPositionEvent* get_positionChanged() { return positionChanged; }
    KestrumEngine::Vector2 get_currentSpeed() { return currentSpeed; }
    void set_currentSpeed(KestrumEngine::Vector2 value) { currentSpeed = value; }

    // The viewport, or this object's own rect without one.
    KestrumEngine::RectTransform* EffectiveView();
    KestrumEngine::RectTransform* OwnRect();
    void StopMotion() { currentSpeed = KestrumEngine::Vector2(0.0f, 0.0f); }
    // 0 shows the content's left (bottom) end, 1 its right (top) end.
    KestrumEngine::Vector2 get_scrollPosition();
    void set_scrollPosition(KestrumEngine::Vector2 value);
    float get_horizontalPosition();
    void set_horizontalPosition(float value) { SetAxisPosition(value, 0); }
    float get_verticalPosition();
    void set_verticalPosition(float value) { SetAxisPosition(value, 1); }
    void OnHorizontalBarMoved(float value) { SetAxisPosition(value, 0); }
    void OnVerticalBarMoved(float value) { SetAxisPosition(value, 1); }
    bool NeedsHorizontalScroll();
    bool NeedsVerticalScroll();
    // Moves the content; a change of 0.01 or less does nothing.
    void SetAxisPosition(float value, int32_t axis);
    virtual void MoveContentTo(KestrumEngine::Vector2 position);

    // Virtual so that a scroll view nested in another can hand a drag to its ancestors.
    virtual void ReceivePotentialDrag(PointerEventRecord* eventData);
    virtual void ReceiveDragBegin(PointerEventRecord* eventData);
    virtual void ReceiveDrag(PointerEventRecord* eventData);
    virtual void ReceiveDragEnd(PointerEventRecord* eventData);
    void ReceiveScroll(PointerEventRecord* eventData);
    // Momentum and spring-back after a drag, speed measuring during one, and the change event.
    void LateUpdate();

    // Layout: no sizes of its own; it lays out its view and scrollbars.
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float get_minWidth() override { return -1.0f; }
    float get_preferredWidth() override { return -1.0f; }
    float get_flexibleWidth() override { return -1.0f; }
    float get_minHeight() override { return -1.0f; }
    float get_preferredHeight() override { return -1.0f; }
    float get_flexibleHeight() override { return -1.0f; }
    int32_t get_layoutPriority() override { return -1; }
    void SetLayoutHorizontal();
    void SetLayoutVertical();

    // The rebuild element: before layout it notes the scrollbars' layout, after it the bounds.
    void RunStage(CanvasRebuildStage stage) override;
    KestrumEngine::Transform* get_transform() override { return Component::get_transform(); }
    void LayoutFinished() override {}
    void GraphicsFinished() override {}
    bool IsGone() override { return IsDestroyed(); }

    // Without content it does nothing.
    bool IsActive() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override { RequestRelayout(); }

    KestrumEngine::RectTransform* contentRect = nullptr;
    bool scrollsHorizontally = true;
    bool scrollsVertically = true;
    ScrollBoundsMode boundsMode = ScrollBoundsMode::SpringBack;
    float springTime = 0.1f;
    bool keepsMomentum = true;
    float momentumDecay = 0.135f;
    float wheelScale = 1.0f;
    KestrumEngine::RectTransform* viewportRect = nullptr;
    Scrollbar* horizontalBar = nullptr;
    Scrollbar* verticalBar = nullptr;
    BarVisibility horizontalBarMode = BarVisibility::AlwaysShown;
    BarVisibility verticalBarMode = BarVisibility::AlwaysShown;
    float horizontalBarGap = 0.0f;
    float verticalBarGap = 0.0f;
    ScrollPositionEvent* positionChanged = nullptr;

    KestrumEngine::Vector2 dragStartCursor;
    KestrumEngine::Vector2 dragStartContent;
    KestrumEngine::RectTransform* viewRectCache = nullptr;
    KestrumEngine::Bounds contentBox;
    KestrumEngine::Bounds viewBox;
    KestrumEngine::Vector2 currentSpeed;
    bool dragActive = false;
    KestrumEngine::Vector2 lastContentPos;
    KestrumEngine::Bounds lastContentBox;
    KestrumEngine::Bounds lastViewBox;
    bool layoutDone = false;
    bool resizeViewForHorizontalBar = false;
    bool resizeViewForVerticalBar = false;
    float horizontalBarHeight = 0.0f;
    float verticalBarWidth = 0.0f;
    KestrumEngine::RectTransform* ownRect = nullptr;
    KestrumEngine::RectTransform* horizontalBarRect = nullptr;
    KestrumEngine::RectTransform* verticalBarRect = nullptr;
    corvane::Array<KestrumEngine::Vector3>* cornerScratch = nullptr;

    static float StretchResistance(float overStretch, float viewSize);

private:
    void RefreshBoxes();
    KestrumEngine::Bounds MeasureContent();
    KestrumEngine::Vector2 OutOfBoundsOffset(KestrumEngine::Vector2 delta);
    void SyncBars(KestrumEngine::Vector2 offset);
    void RememberFrame();
    float NormalisedPosition(int32_t axis);
    void EnsureLayoutDone();
    void CacheBarLayout();
    void UpdateBarVisibility();
    void LayOutBars();
    void RequestRelayout();
    void RequestRecache();
    void ListenTo(Scrollbar* bar, int32_t axis, bool listen);
    bool IsLeftButton(PointerEventRecord* eventData);
};
