#pragma once

#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Math/Plane.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "WidgetKit/Core/KitGrowableList.h"

#include <cstdint>

namespace KestrumEngine
{
class Transform;
}
namespace System
{
class Action;
}
class KitCenterOnChild;
class KitPanel;
class KitProgressBar;

// Scrolls the content of the clipping panel on its own object: the object's transform moves and
// the panel's clip offset moves the other way, so the visible window stays put on screen while
// the content slides through it. Pointer input arrives from a drag forwarder on the content; after
// a release the content coasts on its momentum and springs back inside the panel.
class KitScrollView : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitScrollView, KestrumEngine::CorvaneBehaviour)

    using ViewList = KitGrowableList<KitScrollView*>;

    enum class ScrollAxes : int32_t
    {
        Horizontal = 0,
        Vertical = 1,
        Both = 2,
        // Both axes, each scaled by axisWeights.
        Weighted = 3,
    };
    enum class ReleaseMode : int32_t
    {
        StopDead = 0,
        Momentum = 1,
        MomentumAndSpring = 2,
    };
    enum class BarVisibility : int32_t
    {
        Always = 0,
        WhenOverflowing = 1,
        WhileMoving = 2,
    };
    static constexpr int32_t kNoTouch = -10;

    // Every enabled scroll view.
    static ViewList* get_activeViews();

    // Queries.
    KitPanel* get_clipPanel() { return clipPanel; }
    bool IsBeingDragged() { return held && dragBegun; }
    bool AllowsHorizontal();
    bool AllowsVertical();
    KestrumEngine::Vector3 get_velocity() { return velocity; }
    void set_velocity(KestrumEngine::Vector3 value);
    // The bounds of every widget under the object, in its own space; cached until forgotten.
    virtual KestrumEngine::Bounds ContentBounds();
    virtual bool OverflowsHorizontally() { return OverflowsOn(false); }
    virtual bool OverflowsVertically() { return OverflowsOn(true); }
    virtual bool NeedsScrolling();

    // Movement.
    virtual void Shift(KestrumEngine::Vector3 offset);
    void ShiftWorld(KestrumEngine::Vector3 offset);
    bool ClampToPanel(bool instant) { return ClampToPanel(instant, true, true); }
    // Moves the content back inside the panel, at once or by the panel spring; false when it was
    // inside already.
    bool ClampToPanel(bool instant, bool horizontal, bool vertical);
    void StopSpring();
    void ForgetBounds() { boundsValid = false; }
    // Places the content at fractions of its horizontal and vertical travel.
    virtual void ScrollToFraction(float x, float y, bool syncBars);
    void ScrollToStart();

    // The scroll bars: written from the content's place, and placing it when the user moves them.
    virtual void SyncBars(bool recalculateBounds);
    void SyncBars() { SyncBars(true); }
    void ApplyBarValues();
    void ReapplyScrollBars() { ApplyBarValues(); }
    void OnBarMoved();

    // Input from the drag forwarder and the event camera.
    void HandlePress(bool pressed);
    void HandleDrag();
    void HandleWheel(float delta);

    // Engine messages.
    void Awake();
    void OnEnable();
    void Start();
    void OnDisable();
    void LateUpdate();

    ScrollAxes axes = ScrollAxes::Horizontal;
    ReleaseMode releaseMode = ReleaseMode::MomentumAndSpring;
    bool keepInsidePanel = true;
    bool lockWhenContentFits = false;
    bool deferDragStart = true;
    bool rubberBand = true;
    float wheelSensitivity = 0.25f;
    float inertia = 35.0f;
    KitProgressBar* horizontalBar = nullptr;
    KitProgressBar* verticalBar = nullptr;
    BarVisibility barVisibility = BarVisibility::WhenOverflowing;
    KestrumEngine::Vector2 axisWeights{1.0f, 0.0f};
    // Pivot cell 0-8 of the content's rest position.
    int32_t contentAnchor = 0;
    System::Action* onDragBegin = nullptr;
    System::Action* onDragComplete = nullptr;
    System::Action* onCoast = nullptr;
    System::Action* onSettled = nullptr;
    // Set by a centring component on the items, which then decides where a released view rests.
    KitCenterOnChild* centering = nullptr;
    // Old serialized forms, converted at wake-up.
    KestrumEngine::Vector3 legacyAxisScale{1.0f, 0.0f, 0.0f};
    KestrumEngine::Vector2 legacyResetOffset{0.0f, 0.0f};
    KestrumEngine::Transform* ownTransform = nullptr;
    KitPanel* clipPanel = nullptr;
    KestrumEngine::Plane dragPlane{};
    KestrumEngine::Vector3 lastHitPoint{0.0f, 0.0f, 0.0f};
    bool held = false;
    // World-space movement still to be applied.
    KestrumEngine::Vector3 velocity{0.0f, 0.0f, 0.0f};
    float wheelImpulse = 0.0f;
    KestrumEngine::Bounds contentBounds{};
    bool boundsValid = false;
    bool movable = false;
    int32_t dragTouchId = kNoTouch;
    // The touch's travel when a deferred drag began, left out of the drag.
    KestrumEngine::Vector2 dragSlack{0.0f, 0.0f};
    bool dragBegun = false;
    bool started = false;
    // Set while the bars are written, so their change callbacks are ignored.
    bool syncingBars = false;

private:
    void MigrateLegacy();
    void FetchPanel();
    // Whether the content, soft edges included, is a unit or more larger than the view.
    bool OverflowsOn(bool vertical);
    bool KeepsInsidePanel();
    KestrumEngine::Vector3 RestrictToAxes(KestrumEngine::Vector3 worldOffset);
    void Coast(float deltaTime);
    void SyncBar(KitProgressBar* bar, bool inverted, float contentMin, float contentMax, float contentSize,
                 float viewSize);
    void WireBars();
    void FadeBars(float deltaTime);
    static void Run(System::Action* notice);

    static inline ViewList* s_ActiveViews = nullptr;
};
CORVANE_DECLARE_ENUM(KitScrollView::ScrollAxes)
CORVANE_DECLARE_ENUM(KitScrollView::ReleaseMode)
CORVANE_DECLARE_ENUM(KitScrollView::BarVisibility)
