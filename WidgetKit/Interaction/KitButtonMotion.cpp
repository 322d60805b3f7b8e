/*
 * Eases a widget's position, rotation or scale toward a hover or press goal and back to a rest
 * value as pointer events arrive. The steps are written once, in ButtonMotionSteps, and a small
 * kind struct supplies what differs. CaptureRest has to record the rest value before the first
 * tween starts, because goals are computed from it and not from the present, possibly half-eased
 * value. A macro gives the three component classes their member functions, which forward to the
 * shared steps.
 */
#include "WidgetKit/Interaction/KitButtonMotion.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Tweens/KitTweenPosition.h"
#include "WidgetKit/Tweens/KitTweenRotation.h"
#include "WidgetKit/Tweens/KitTweenScale.h"
#include "WidgetKit/WidgetKitAssembly.h"

#include <type_traits>
#include <utility>

using KestrumEngine::Quaternion;
using KestrumEngine::Vector3;

namespace
{
constexpr int32_t kMotionEaseInOut = 3;

// Accepts null, so the result of Begin can be passed straight in.
template<class Tween>
void EaseInOut(Tween* tween)
{
    if (tween != nullptr)
        tween->easing = kMotionEaseInOut;
}

// Selection reaches the hover handler when it ends, or when it comes from the controller.
bool SelectionHovers(bool selected)
{
    // A mouse or touch press also selects its object, right after the press event; without this
    // test that selection would start a hover ease over the press ease.
    return !selected || UICamera::activeScheme == InputScheme::ControllerScheme;
}

// What sets the three companions apart: the transform value they ease with their tween, the field
// keeping its rest value, and the goals a hover and a press make of the rest.
struct OffsetMotionKind
{
    using Companion = KitButtonOffset;
    using Tween = KitTweenPosition;
    // Returns a reference because CaptureRest writes through it; its type also gives
    // ButtonMotionSteps its Value.
    static Vector3& Rest(Companion& companion) { return companion.restPosition; }
    // The local value, so movement of the parent does not shift the rest position.
    static Vector3 Current(KestrumEngine::Transform* target) { return target->get_localPosition(); }
    // Offsets add to the rest: rest (10, 0, 0) with hoverOffset (0, 2, 0) gives (10, 2, 0),
    // however often the pointer enters.
    static Vector3 Hovered(const Companion& companion) { return companion.restPosition + companion.hoverOffset; }
    static Vector3 Pressed(const Companion& companion) { return companion.restPosition + companion.pressOffset; }
};

struct RotationMotionKind
{
    using Companion = KitButtonRotation;
    using Tween = KitTweenRotation;
    static Quaternion& Rest(Companion& companion) { return companion.restRotation; }
    static Quaternion Current(KestrumEngine::Transform* target) { return target->get_localRotation(); }
    static Quaternion Hovered(const Companion& companion)
    {
        // Quaternion multiplication depends on order. With the rest on the left, the angles turn
        // the object about its own rest axes; zero angles give the rest itself.
        return companion.restRotation * Quaternion::Euler(companion.hoverAngles);
    }
    static Quaternion Pressed(const Companion& companion)
    {
        return companion.restRotation * Quaternion::Euler(companion.pressAngles);
    }
};

struct ScaleMotionKind
{
    using Companion = KitButtonScale;
    using Tween = KitTweenScale;
    static Vector3& Rest(Companion& companion) { return companion.restScale; }
    static Vector3 Current(KestrumEngine::Transform* target) { return target->get_localScale(); }
    static Vector3 Hovered(const Companion& companion)
    {
        // Multiplies component by component, so the factors are relative: rest (2, 2, 1) with
        // hoverScale (1.1, 1.1, 1) gives (2.2, 2.2, 1), and a factor of 1 leaves its axis at rest.
        return Vector3::Scale(companion.restScale, companion.hoverScale);
    }
    static Vector3 Pressed(const Companion& companion)
    {
        // Starts from the rest as well, so a press during a hover does not multiply the two
        // factors.
        return Vector3::Scale(companion.restScale, companion.pressScale);
    }
};

// The hover, press, selection and disable handling the three companions share.
template<class Kind>
struct ButtonMotionSteps
{
    using Companion = typename Kind::Companion;
    using Value = std::remove_reference_t<decltype(Kind::Rest(std::declval<Companion&>()))>;

    // Does its work once per component, whichever caller comes first. A later capture could take a
    // value in mid-ease for the rest, and the widget would drift from hover to hover.
    static void CaptureRest(Companion& companion)
    {
        if (companion.motionStarted)
            return;
        companion.motionStarted = true;
        // An unset target becomes the component's own transform. EaseTo relies on this, since it
        // uses motionTarget directly.
        if (!KitAlive(companion.motionTarget))
            companion.motionTarget = companion.get_transform();
        Kind::Rest(companion) = Kind::Current(companion.motionTarget);
    }

    static void OnEnable(Companion& companion)
    {
        // Before the rest is captured there is no goal to compute, so enabling does nothing. Later
        // it eases to the hover goal or the rest, depending on whether the object is highlighted
        // at that moment.
        if (companion.motionStarted)
            companion.OnPointerHover(UICamera::IsHighlightTarget(companion.get_gameObject()));
    }

    static void EaseTo(Companion& companion, Value goal)
    {
        // The tween belongs to the target's object, which may differ from the component's own;
        // OnDisable looks for it in the same place.
        EaseInOut(Kind::Tween::Begin(companion.motionTarget->get_gameObject(), companion.motionDuration, goal));
    }

    static void OnPointerHover(Companion& companion, bool over)
    {
        if (!companion.get_enabled())
            return;
        // An event can arrive before a rest value exists, so it is captured here, ahead of the
        // first ease that changes the transform.
        companion.CaptureRest();
        EaseTo(companion, over ? Kind::Hovered(companion) : Kind::Rest(companion));
    }

    static void OnPointerPress(Companion& companion, bool pressed)
    {
        if (!companion.get_enabled())
            return;
        companion.CaptureRest();
        // A release goes to the hover goal while the object is still highlighted and to the rest
        // otherwise, for example after the pointer was dragged away.
        if (pressed)
            EaseTo(companion, Kind::Pressed(companion));
        else
            EaseTo(companion, UICamera::IsHighlightTarget(companion.get_gameObject()) ? Kind::Hovered(companion)
                                                                                      : Kind::Rest(companion));
    }

    static void OnSelectionChange(Companion& companion, bool selected)
    {
        // Goes through OnPointerHover, so selecting with a controller and pointing with a mouse
        // end in the same goals.
        if (companion.get_enabled() && SelectionHovers(selected))
            companion.OnPointerHover(selected);
    }

    static void OnDisable(Companion& companion)
    {
        if (!companion.motionStarted || !KitAlive(companion.motionTarget))
            return;
        // With no tween on the target there is no ease to stop. The template keyword is needed
        // because the object's type depends on Kind.
        if (auto* tween = companion.motionTarget->get_gameObject()->template GetComponent<typename Kind::Tween>();
            KitAlive(tween))
        {
            // Sets the rest value and then stops the tween, so that a disabled widget is not left
            // half-eased. motionStarted stays set, so the next enable works with the same rest.
            tween->set_value(Kind::Rest(companion));
            tween->set_enabled(false);
        }
    }
};
}

// Defines six members in a class by forwarding to the shared steps; Start is not among them. The
// steps call back through these members, so a hover that comes from enabling or selection takes
// the same path as a pointer event.
#define KIT_BUTTON_MOTION_HANDLERS(Self, Kind)                                                                         \
    void Self::CaptureRest()                                                                                           \
    {                                                                                                                  \
        ButtonMotionSteps<Kind>::CaptureRest(*this);                                                                   \
    }                                                                                                                  \
    void Self::OnEnable()                                                                                              \
    {                                                                                                                  \
        ButtonMotionSteps<Kind>::OnEnable(*this);                                                                      \
    }                                                                                                                  \
    void Self::OnPointerHover(bool over)                                                                               \
    {                                                                                                                  \
        ButtonMotionSteps<Kind>::OnPointerHover(*this, over);                                                          \
    }                                                                                                                  \
    void Self::OnPointerPress(bool pressed)                                                                            \
    {                                                                                                                  \
        ButtonMotionSteps<Kind>::OnPointerPress(*this, pressed);                                                       \
    }                                                                                                                  \
    void Self::OnSelectionChange(bool selected)                                                                        \
    {                                                                                                                  \
        ButtonMotionSteps<Kind>::OnSelectionChange(*this, selected);                                                   \
    }                                                                                                                  \
    void Self::OnDisable()                                                                                             \
    {                                                                                                                  \
        ButtonMotionSteps<Kind>::OnDisable(*this);                                                                     \
    }

// Each class has to be paired with the kind whose Companion it is; a wrong pair does not compile,
// because the object would not bind to the Companion reference.
KIT_BUTTON_MOTION_HANDLERS(KitButtonOffset, OffsetMotionKind)
KIT_BUTTON_MOTION_HANDLERS(KitButtonRotation, RotationMotionKind)
KIT_BUTTON_MOTION_HANDLERS(KitButtonScale, ScaleMotionKind)

#define KIT_BUTTON_MOTION_METHODS                                                                                      \
    CORVANE_METHOD(CaptureRest), CORVANE_METHOD(Start, corvane::kMethodPrivate),                                       \
        CORVANE_METHOD(OnEnable, corvane::kMethodPrivate), CORVANE_METHOD(OnPointerHover, corvane::kMethodPrivate),    \
        CORVANE_METHOD(OnPointerPress, corvane::kMethodPrivate),                                                       \
        CORVANE_METHOD(OnSelectionChange, corvane::kMethodPrivate), CORVANE_METHOD(OnDisable, corvane::kMethodPrivate)

CORVANE_DEFINE_CLASS(KitButtonOffset, WidgetKitAssembly, "", "KitButtonOffset", corvane::kClassPublic,
                     corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>(
                         "Zindle/Interaction/Button Offset")),
                     CORVANE_FIELD(motionTarget, corvane::kFieldPublic),
                     CORVANE_FIELD(hoverOffset, corvane::kFieldPublic),
                     CORVANE_FIELD(pressOffset, corvane::kFieldPublic),
                     CORVANE_FIELD(motionDuration, corvane::kFieldPublic),
                     CORVANE_FIELD(restPosition, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(motionStarted, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     KIT_BUTTON_MOTION_METHODS)
CORVANE_DEFINE_CLASS(KitButtonRotation, WidgetKitAssembly, "", "KitButtonRotation", corvane::kClassPublic,
                     corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>(
                         "Zindle/Interaction/Button Rotation")),
                     CORVANE_FIELD(motionTarget, corvane::kFieldPublic),
                     CORVANE_FIELD(hoverAngles, corvane::kFieldPublic),
                     CORVANE_FIELD(pressAngles, corvane::kFieldPublic),
                     CORVANE_FIELD(motionDuration, corvane::kFieldPublic),
                     CORVANE_FIELD(restRotation, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(motionStarted, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     KIT_BUTTON_MOTION_METHODS)
CORVANE_DEFINE_CLASS(KitButtonScale, WidgetKitAssembly, "", "KitButtonScale", corvane::kClassPublic,
                     corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>(
                         "Zindle/Interaction/Button Scale")),
                     CORVANE_FIELD(motionTarget, corvane::kFieldPublic),
                     CORVANE_FIELD(hoverScale, corvane::kFieldPublic), CORVANE_FIELD(pressScale, corvane::kFieldPublic),
                     CORVANE_FIELD(motionDuration, corvane::kFieldPublic),
                     CORVANE_FIELD(restScale, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(motionStarted, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     KIT_BUTTON_MOTION_METHODS)
