/*
 * Moves the selection between objects by key or click. OnEnable and OnDisable keep a shared list
 * of the enabled navigators; OnKeyPress turns a key into one or more directions, and each
 * direction tries its fixed link before FindNearest searches that list. FindNearest compares the
 * positions given by ScreenCenter, so objects seen by different cameras can be weighed against
 * each other on the screen. What is found is handed to UICamera as the new selection.
 */
#include "WidgetKit/Input/KitKeyNavigation.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Kernel/KitWidget.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::GameObject;
using KestrumEngine::Vector3;

namespace
{
constexpr int32_t kNavTab = 9;
constexpr int32_t kNavUp = 273;
constexpr int32_t kNavDown = 274;
constexpr int32_t kNavRight = 275;
constexpr int32_t kNavLeft = 276;
constexpr int32_t kNavLeftShift = 304;
constexpr int32_t kNavRightShift = 303;
// The largest finite float, so the first candidate with a finite distance is taken.
constexpr float kNavFarthest = 3.4028235e38f;
}

// The list is made on first use, so whichever navigator is enabled first has one to join.
KitKeyNavigation::Navigators* KitKeyNavigation::get_navigators()
{
    if (navigators == nullptr)
        navigators = Navigators::New();
    return navigators;
}

void KitKeyNavigation::OnEnable()
{
    get_navigators()->Add(this);
    GameObject* selected = UICamera::get_selectionTarget();
    // An existing selection is kept as long as its object is alive and active.
    if (selectAtStart && (!KitAlive(selected) || !ZindleTools::GetActive(selected)))
    {
        // Set before the call as well, so that the selection change starts under the controller's
        // scheme.
        UICamera::activeScheme = InputScheme::ControllerScheme;
        UICamera::SetSelectionTarget(get_gameObject());
        // A selection made outside a pointer step counts as the mouse's: the controller's
        // scheme is put back after it.
        UICamera::activeScheme = InputScheme::ControllerScheme;
    }
}

void KitKeyNavigation::OnDisable()
{
    get_navigators()->Remove(this);
}

// A live, active link wins even against navConstraint, which limits only the search. With
// HorizontalOnly, up still follows upTarget, but without a usable link it gives null.
GameObject* KitKeyNavigation::Follow(GameObject* link, bool allowed, Vector3 direction, bool horizontal)
{
    if (KitAlive(link) && ZindleTools::GetActive(link))
        return link;
    return allowed ? FindNearest(direction, horizontal) : nullptr;
}

GameObject* KitKeyNavigation::FindUp()
{
    const bool allowed = navConstraint != NavConstraint::HorizontalOnly && navConstraint != NavConstraint::LinksOnly;
    // The direction is in the object's own axes; FindNearest turns it into world space.
    return Follow(upTarget, allowed, Vector3(0.0f, 1.0f, 0.0f), false);
}

GameObject* KitKeyNavigation::FindDown()
{
    const bool allowed = navConstraint != NavConstraint::HorizontalOnly && navConstraint != NavConstraint::LinksOnly;
    return Follow(downTarget, allowed, Vector3(0.0f, -1.0f, 0.0f), false);
}

GameObject* KitKeyNavigation::FindLeft()
{
    const bool allowed = navConstraint != NavConstraint::VerticalOnly && navConstraint != NavConstraint::LinksOnly;
    return Follow(leftTarget, allowed, Vector3(-1.0f, 0.0f, 0.0f), true);
}

GameObject* KitKeyNavigation::FindRight()
{
    const bool allowed = navConstraint != NavConstraint::VerticalOnly && navConstraint != NavConstraint::LinksOnly;
    return Follow(rightTarget, allowed, Vector3(1.0f, 0.0f, 0.0f), true);
}

Vector3 KitKeyNavigation::ScreenCenter(GameObject* object)
{
    Vector3 centre = object->get_transform()->get_position();
    if (auto* widget = object->GetComponent<KitWidget>(); KitAlive(widget))
    {
        corvane::Array<Vector3>* corners = widget->get_cornersWorld();
        // Corners 0 and 2 are taken as opposite ones: (0, 0) and (4, 2) give (2, 1). This replaces
        // the object's position, which need not be the middle of the widget.
        centre = ((*corners)[0] + (*corners)[2]) * 0.5f;
    }
    UICamera* eventCamera = UICamera::CameraForLayer(object->get_layer());
    KestrumEngine::Camera* camera = KitAlive(eventCamera) ? eventCamera->OwnCamera() : nullptr;
    if (!KitAlive(camera))
        return centre;
    Vector3 onScreen = camera->WorldToScreenPoint(centre);
    // Depth is dropped, so only the distance across the screen counts. Without a camera the world
    // point is returned above as it is, z included.
    onScreen.z = 0.0f;
    return onScreen;
}

GameObject* KitKeyNavigation::FindNearest(Vector3 direction, bool horizontal)
{
    KestrumEngine::Transform* transform = get_transform();
    const Vector3 worldDirection = transform->TransformDirection(direction);
    const Vector3 here = ScreenCenter(get_gameObject());
    GameObject* best = nullptr;
    float bestDistance = kNavFarthest;
    Navigators* list = get_navigators();
    for (int32_t i = 0; i < list->count; ++i)
    {
        KitKeyNavigation* other = list->GetAt(i);
        if (other == this || !KitAlive(other))
            continue;
        GameObject* object = other->get_gameObject();
        if (isUnavailable != nullptr && isUnavailable(object))
            continue;
        Vector3 offset = ScreenCenter(object) - here;
        // The unit offset makes this a test of angle alone, however far away the candidate is.
        if (Vector3::Dot(worldDirection, offset.get_normalized()) < kLeastDot)
            continue;
        // Back in the object's own axes, the sideways part is doubled to favour candidates
        // straight ahead: going right, (30, 10) becomes (30, 20) and scores 1300, so (36, 0) with
        // 1296 wins though it is farther away.
        offset = transform->InverseTransformDirection(offset);
        if (horizontal)
            offset.y *= 2.0f;
        else
            offset.x *= 2.0f;
        const float distance = offset.get_sqrMagnitude();
        // Squared lengths order candidates just as lengths would. On a tie the later entry in the
        // list wins.
        if (distance <= bestDistance)
        {
            best = object;
            bestDistance = distance;
        }
    }
    return best;
}

void KitKeyNavigation::OnKeyPress(int32_t key)
{
    if (!get_enabled() || !ZindleTools::GetActive(get_gameObject()))
        return;
    GameObject* found = nullptr;
    switch (key)
    {
    case kNavUp: found = FindUp(); break;
    case kNavDown: found = FindDown(); break;
    case kNavRight: found = FindRight(); break;
    case kNavLeft: found = FindLeft(); break;
    case kNavTab:
        // Tab tries right, down, up, left, and Shift reverses that order. With VerticalOnly and no
        // links, Tab therefore looks down first, and up only if nothing is found below.
        if (UICamera::KeyIsHeld(kNavLeftShift) || UICamera::KeyIsHeld(kNavRightShift))
        {
            found = FindLeft();
            if (found == nullptr)
                found = FindUp();
            if (found == nullptr)
                found = FindDown();
            if (found == nullptr)
                found = FindRight();
        }
        else
        {
            found = FindRight();
            if (found == nullptr)
                found = FindDown();
            if (found == nullptr)
                found = FindUp();
            if (found == nullptr)
                found = FindLeft();
        }
        break;
    default: return;
    }
    // Finding nothing leaves the selection where it is.
    if (found != nullptr)
        UICamera::SetSelectionTarget(found);
}

// A click follows clickTarget alone: there is no search to fall back on, so without a live, active
// link the selection is not touched here.
void KitKeyNavigation::OnPointerClick()
{
    if (!get_enabled() || !ZindleTools::GetActive(get_gameObject()))
        return;
    if (KitAlive(clickTarget) && ZindleTools::GetActive(clickTarget))
        UICamera::SetSelectionTarget(clickTarget);
}

// LinksOnly bars the search in all four directions, AnyDirection in none.
CORVANE_DEFINE_ENUM(NavConstraint, WidgetKitAssembly, "", "NavConstraint", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(AnyDirection), CORVANE_ENUM_VALUE(VerticalOnly),
                    CORVANE_ENUM_VALUE(HorizontalOnly), CORVANE_ENUM_VALUE(LinksOnly))
CORVANE_DEFINE_CLASS(KitKeyNavigation, WidgetKitAssembly, "", "KitKeyNavigation", corvane::kClassPublic,
                     corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>(
                         "Zindle/Interaction/Key Navigation")),
                     CORVANE_FIELD(navConstraint, corvane::kFieldPublic),
                     CORVANE_FIELD(upTarget, corvane::kFieldPublic), CORVANE_FIELD(downTarget, corvane::kFieldPublic),
                     CORVANE_FIELD(leftTarget, corvane::kFieldPublic),
                     CORVANE_FIELD(rightTarget, corvane::kFieldPublic),
                     CORVANE_FIELD(clickTarget, corvane::kFieldPublic),
                     CORVANE_FIELD(selectAtStart, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(navigators, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(FindUp), CORVANE_METHOD(FindDown),
                     CORVANE_METHOD(FindLeft), CORVANE_METHOD(FindRight), CORVANE_METHOD(OnKeyPress),
                     CORVANE_METHOD(OnPointerClick), CORVANE_METHOD(FindNearest), CORVANE_METHOD(ScreenCenter))
