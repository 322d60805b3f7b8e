// The moving half of the battle hero view: the per-frame update, the boost gesture and the
// placement of figures during a switch.

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Stats/StatModifier.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Views/Creatures/HeroViews/BattleHeroView.h"
#include "Game/Views/Creatures/HeroViews/HeroFigure.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Screen/Screen.h"
#include "ScriptAPI/Services/Time.h"

#include <cmath>

using KestrumEngine::Object;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

namespace
{
// The world point of a screen point through the main camera; the point itself without one.
Vector3 ScreenToWorld(Vector3 point)
{
    // op_Implicit tests whether the engine object still exists, so a missing or destroyed main
    // camera yields the untouched screen point instead of a failed call.
    KestrumEngine::Camera* camera = KestrumEngine::Camera::get_main();
    return Object::op_Implicit(camera) ? camera->ScreenToWorldPoint(point) : point;
}
}

// Turns a touch offset in screen units into a world offset. The offset and the screen origin are
// both projected and then subtracted, which cancels the camera's own position. Upward movement is
// measured against kMaxLift: 1.5 world units give a liftProgress of 0.5, 3 or more give 1, and a
// downward drag gives 0. dragOffset itself stays unclamped; Update limits it when it places the
// figure.
void BattleHeroView::SetDragFrom(float x, float y, float z)
{
    const Vector3 moved = ScreenToWorld(Vector3(x, y, z));
    const Vector3 origin = ScreenToWorld(Vector3(0.0f, 0.0f, 0.0f));
    dragOffset = Vector2(moved.x - origin.x, moved.y - origin.y);
    liftProgress = KestrumEngine::Mathf::Saturate(dragOffset.y / kMaxLift);
}

// Handles both the start of a press and its later moves. The call that arms the gesture leaves the
// drag at zero, so the hero only follows the finger from the next call on. While arming fails,
// each call tries again and holds the drag at zero, so a hero whose boost is not ready cannot be
// lifted.
void BattleHeroView::OnPress(float x, float y, float z)
{
    pressed = true;
    if (armed)
    {
        SetDragFrom(x, y, z);
        return;
    }
    if (CanBoost())
    {
        StatModifier* modifier = BoostModifier();
        System::TimeSpan remaining;
        // Only an idle modifier arms the gesture; one that is running or cooling down leaves it
        // unarmed.
        if (modifier != nullptr && modifier->GetPhase(&remaining) == StatModifierPhase::Idle)
        {
            // Set before the event is raised, so that a listener reading get_armed sees the new
            // state.
            armed = true;
            Raise(armedEvent);
        }
    }
    dragOffset = Vector2(0.0f, 0.0f);
    liftProgress = 0.0f;
}

// Guided content may veto the boost, as it vetoes bursts.
void BattleHeroView::OnRelease(float x, float y)
{
    pressed = false;
    // The lift is measured again from the release point, because IsLiftComplete below reads
    // liftProgress and the last OnPress may lie a little behind the finger.
    SetDragFrom(x, y, 0.0f);
    // A figure in the middle of a switch is placed by the animation, so a release then drops the
    // gesture without firing.
    if (switching)
    {
        ResetGesture();
        return;
    }
    Encounter* content = ActiveContent::get_Instance()->Query();
    // TryUse comes last because it is the step that spends the use: the lift, the veto and
    // CanBoost must all pass before it is called. A lift of 2.8 units gives about 0.93 and passes
    // kFireProgress, while 2.4 units give 0.8 and do not. The effect plays only if TryUse
    // succeeds.
    if (IsLiftComplete() && (content == nullptr || !content->BlocksBurst()) && CanBoost() && boostItem->TryUse())
        PlayBoostEffect();
    // This has to follow the check above, since it clears the liftProgress and armed values that
    // the check reads.
    ResetGesture();
}

// Ends the gesture without trying the boost, however far the hero was lifted.
void BattleHeroView::OnCancel()
{
    pressed = false;
    ResetGesture();
}

// The common end of a release and a cancel. The state is cleared before the event is raised, so
// listeners see a finished gesture, and the event is raised even if the gesture was never armed.
// With the drag back at zero, the next Update outside a switch puts the figure back at its rest
// height.
void BattleHeroView::ResetGesture()
{
    dragOffset = Vector2(0.0f, 0.0f);
    liftProgress = 0.0f;
    armed = pressed = false;
    Raise(released);
}

bool BattleHeroView::IsLiftHalfway()
{
    // The armed test matters because OnRelease computes liftProgress for unarmed gestures too;
    // without it a plain upward swipe would count as a lift.
    return liftProgress >= 0.5f && armed;
}

bool BattleHeroView::IsLiftComplete()
{
    return liftProgress >= kFireProgress && armed;
}

// Places the shown figure first, either along the switch arc or at its lifted rest position, then
// refreshes the boost state, the figure's model flag and the ready indicator. Those three also run
// when there is no figure.
void BattleHeroView::Update()
{
    HeroFigure* figure = GetCurrentFigure();
    if (Object::op_Implicit(figure))
    {
        KestrumEngine::Transform* transform = figure->get_transform();
        // Stays true unless a switch is still under way. PlaceFigure sets a roll of its own during
        // a switch, and the rotation reset below must not wipe it out.
        bool placed = true;
        if (switching)
        {
            switchTime += KestrumEngine::Time::get_deltaTime();
            // Runs from 0 to 1 over switchDuration. After 0.07 of the 0.35 seconds t is 0.2, so a
            // forward switch places the figure at x = 0.8, still near the left edge, and a
            // backward one at -0.8 on the right.
            const float t = switchTime / switchDuration;
            PlaceFigure(transform, switchForward ? 1.0f - t : -(1.0f - t));
            if (t < 1.0f)
                placed = false;
            else
            {
                PlayBoostEffect();
                switching = false;
                // The last frame usually overshoots t = 1, so the figure is set exactly to its
                // parent's position rather than left slightly past it.
                transform->set_localPosition(Vector3(0.0f, 0.0f, 0.0f));
            }
        }
        else
        {
            // The clamp keeps a downward drag from sinking the hero and stops it at kMaxLift
            // however far the finger goes. Sideways drag does not move it here. restOffset is
            // written by HeroColumnHud from its anchor.
            const float lift = KestrumEngine::Mathf::Clamp(dragOffset.y, 0.0f, kMaxLift);
            transform->set_localPosition(Vector3(0.0f, lift + restOffset.y, 0.0f));
        }
        if (placed)
            transform->set_localRotation(KestrumEngine::Quaternion::get_identity());
    }
    UpdateBoostState();
    TouchCurrentFigure();
    UpdateReadyIndicator();
}

// Interpolates from a point off the screen to the parent's position and adds a parabola on top. At
// x = 0.5, t is 0.5 and h is 0, so the figure gets the full arcHeight and a roll of -25 degrees.
// At x = 1 or x = 0, h is 0.5 and the parabola is 0, so both ends of the path meet their points
// exactly.
void BattleHeroView::PlaceFigure(KestrumEngine::Transform* figure, float x)
{
    const float b = KestrumEngine::Mathf::Clamp(x, -1.0f, 1.0f);
    KestrumEngine::Transform* parent = figure->get_parent();
    const Vector3 home = Object::op_Implicit(parent) ? parent->get_position() : Vector3(0.0f, 0.0f, 0.0f);
    const Vector3 centrePoint = get_CentrePosition();
    // The edges are projected anew on each call, so they follow the camera and the screen width. x
    // = 0 takes the right-hand branch, which makes no difference because t is then 1 and the edge
    // has no weight.
    const float edgeX =
        b > 0.0f ? ScreenToWorld(Vector3(0.0f, 0.0f, 0.0f)).x - offscreenMargin
                 : ScreenToWorld(Vector3(static_cast<float>(KestrumEngine::Screen::get_width()), 0.0f, 0.0f)).x +
                       offscreenMargin;
    const float t = 1.0f - std::fabs(b);
    const Vector3 p = Vector3::Lerp(Vector3(edgeX, centrePoint.y, centrePoint.z), home, t);
    const float h = std::fabs(t - 0.5f);
    figure->set_position(Vector3(p.x, p.y + arcHeight * (1.0f - 4.0f * h * h), p.z));
    figure->set_localRotation(KestrumEngine::Quaternion::Euler(0.0f, 0.0f, -b * switchRollDegrees));
}

// Shows the figure of id at x and records the id in slot, a reference to one of the two preview
// fields. An id without a figure returns before the slot is touched, so the earlier preview stays
// as it was.
void BattleHeroView::PreviewBeside(corvane::String*& slot, corvane::String* other, corvane::String* id, float x)
{
    HeroFigure* figure = GetFigure(id);
    if (!Object::op_Implicit(figure))
        return;
    const bool changed = !corvane::String::op_Equality(slot, id);
    // The figure that leaves the slot is hidden unless it is still needed, either as the shown
    // hero or by the other slot. The comparison needs the old id, so slot is assigned only
    // afterwards.
    if (slot != nullptr && slot->get_Length() > 0 && changed && !corvane::String::op_Equality(slot, currentId) &&
        (other == nullptr || !corvane::String::op_Equality(slot, other)))
    {
        if (HeroFigure* old = GetFigure(slot); Object::op_Implicit(old))
            old->Hide();
    }
    slot = id;
    figure->Show();
    // Repeated calls with the same id, as during a drag, only move the figure; holding the idle
    // pose again is left out for them.
    if (changed)
        figure->HoldIdle();
    PlaceFigure(figure->get_transform(), x);
}

void BattleHeroView::PreviewAt(corvane::String* id, float x)
{
    // Uses the next slot for either side. With no other slot given, the replaced figure is hidden
    // even if it is also the previous preview.
    PreviewBeside(previewNextId, nullptr, id, x);
}

void BattleHeroView::PreviewNext(corvane::String* id)
{
    // Waits just beyond the left edge, where a forward switch begins.
    PreviewBeside(previewNextId, previewPreviousId, id, 1.0f);
}

void BattleHeroView::PreviewPrevious(corvane::String* id)
{
    // Waits just beyond the right edge, where a backward switch begins.
    PreviewBeside(previewPreviousId, previewNextId, id, -1.0f);
}

Vector3 BattleHeroView::get_CentrePosition()
{
    // Without a centre transform, the view's own position supplies the height and depth at which
    // figures enter.
    return Object::op_Implicit(centre) ? centre->get_position() : get_transform()->get_position();
}

void BattleHeroView::TouchCurrentFigure()
{
    HeroFigure* figure = GetCurrentFigure();
    if (Object::op_Implicit(figure) && figure->get_Hero() != nullptr)
        figure->SetModelFlag(true);
}

// Squared so that it can be compared with a squared distance without a root: a screen 1000 wide
// gives a slop of 50 and returns 2500.
float BattleHeroView::get_TapSlopSquared()
{
    const float slop = tapSlopFraction * static_cast<float>(KestrumEngine::Screen::get_width());
    return slop * slop;
}

float BattleHeroView::get_WideSlop()
{
    return wideSlopFraction * static_cast<float>(KestrumEngine::Screen::get_width());
}

// These tables describe the classes to the runtime by name. A field or method that is renamed in
// the header must be renamed here too, and the Invoke signatures must match the header's.
CORVANE_DEFINE_CLASS(HeroSelection, GameAssembly, "", "HeroSelection", corvane::kClassPublic,
                     CORVANE_FIELD(kind, corvane::kFieldPublic), CORVANE_FIELD(heroId, corvane::kFieldPublic),
                     CORVANE_FIELD(figure, corvane::kFieldPublic), CORVANE_FIELD(notify, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(HeroSelectionEvent, GameAssembly, "", "HeroSelectionEvent",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(HeroSelection*)>("Invoke"))
CORVANE_DEFINE_CLASS(BattleHeroViewEvent, GameAssembly, "", "BattleHeroViewEvent",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(BattleHeroView*)>("Invoke"))
CORVANE_DEFINE_CLASS(
    BattleHeroView, GameAssembly, "", "BattleHeroView", corvane::kClassPublic,
    CORVANE_FIELD(kind, corvane::kFieldPublic), CORVANE_FIELD(bodyRenderer, corvane::kFieldPublic),
    CORVANE_FIELD(glowRenderer, corvane::kFieldPublic), CORVANE_FIELD(arcHeight, corvane::kFieldPublic),
    CORVANE_FIELD(centre, corvane::kFieldPublic), CORVANE_FIELD(unlockEffectPrefab, corvane::kFieldPublic),
    CORVANE_FIELD(readyIndicator, corvane::kFieldPublic), CORVANE_FIELD(figures, corvane::kFieldPrivate),
    CORVANE_FIELD(currentId, corvane::kFieldPrivate), CORVANE_FIELD(nextId, corvane::kFieldPrivate),
    CORVANE_FIELD(previousId, corvane::kFieldPrivate), CORVANE_FIELD(previewNextId, corvane::kFieldPrivate),
    CORVANE_FIELD(previewPreviousId, corvane::kFieldPrivate), CORVANE_FIELD(dragOffset, corvane::kFieldPrivate),
    CORVANE_FIELD(restOffset, corvane::kFieldPrivate), CORVANE_FIELD(switching, corvane::kFieldPrivate),
    CORVANE_FIELD(switchTime, corvane::kFieldPrivate), CORVANE_FIELD(switchForward, corvane::kFieldPrivate),
    CORVANE_FIELD(glowMaterial, corvane::kFieldPrivate), CORVANE_FIELD(defaultDefinition, corvane::kFieldPrivate),
    CORVANE_FIELD(placeholder, corvane::kFieldPrivate), CORVANE_FIELD(boostItem, corvane::kFieldPrivate),
    CORVANE_FIELD(boostModifierId, corvane::kFieldPrivate), CORVANE_FIELD(glowValue, corvane::kFieldPrivate),
    CORVANE_FIELD(liftProgress, corvane::kFieldPrivate), CORVANE_FIELD(armed, corvane::kFieldPrivate),
    CORVANE_FIELD(pressed, corvane::kFieldPrivate), CORVANE_FIELD(selectedHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(grantedHandler, corvane::kFieldPrivate), CORVANE_FIELD(tierHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(levelledHandler, corvane::kFieldPrivate), CORVANE_FIELD(itemsHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(unlockedHandler, corvane::kFieldPrivate), CORVANE_FIELD(boostEffect, corvane::kFieldPublic),
    CORVANE_FIELD(boostAnimator, corvane::kFieldPublic), CORVANE_STATIC_FIELD(boostActiveHash, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(selectionChanged, corvane::kFieldPublic), CORVANE_STATIC_FIELD(tapped, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(armedEvent, corvane::kFieldPublic), CORVANE_STATIC_FIELD(released, corvane::kFieldPublic),
    CORVANE_METHOD(Awake), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnDestroy),
    CORVANE_METHOD(Update), CORVANE_METHOD(ShowNext), CORVANE_METHOD(ShowPrevious), CORVANE_METHOD(OnTapped),
    CORVANE_METHOD(OnHeroSelected), CORVANE_METHOD(OnHeroGranted), CORVANE_METHOD(OnHeroUnlocked),
    CORVANE_METHOD(OnTierCompleted), CORVANE_METHOD(OnHeroLevelled), CORVANE_METHOD(OnItemsChanged),
    CORVANE_METHOD(OnHeroAvailable), CORVANE_METHOD(ClearPreviews), CORVANE_METHOD(PlayBoostEffect),
    CORVANE_METHOD(OnBoostStarted))
