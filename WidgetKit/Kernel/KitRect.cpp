/*
 * Ties a rect's edges to other transforms and keeps its place in the tree of rects. Enabling and
 * starting lead to OnSetup, which lists the rect with its parent; disabling or re-parenting takes
 * it off that list again. Update resolves the links if needed, brings the target rects up to date
 * first and then calls OnAnchorsChanged, which subclasses override to move themselves. Parent,
 * root and camera are looked up on demand and kept behind flags that must be cleared whenever the
 * hierarchy changes.
 */
#include "WidgetKit/Kernel/KitRect.h"

#include "ScriptAPI/Generics/ObjectUtilities.h"
#include "ScriptAPI/Math/Plane.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Services/Time.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Kernel/KitRoot.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::Camera;
using KestrumEngine::Transform;
using KestrumEngine::Vector3;

namespace
{
// The nearest rect on the transform's parent or above it.
KitRect* RectAboveOf(Transform* transform)
{
    // The search starts at the parent, since starting at the transform itself would find its own
    // rect.
    Transform* parent = KitAlive(transform) ? transform->get_parent() : nullptr;
    return KitAlive(parent) ? KestrumEngine::FindComponentUpwards<KitRect>(parent->get_gameObject()) : nullptr;
}
}

KestrumEngine::GameObject* KitRect::get_gameObjectCache()
{
    // Tested for being alive and not just for null, so a reference to a destroyed object is
    // fetched again.
    if (!KitAlive(gameObjectCache))
        gameObjectCache = get_gameObject();
    return gameObjectCache;
}

Transform* KitRect::get_transformCache()
{
    if (!KitAlive(transformCache))
        transformCache = get_transform();
    return transformCache;
}

Camera* KitRect::get_linkCamera()
{
    // While no live camera is found, each call repeats the full lookup, which also marks the
    // anchors as due. The result can still be null, so callers test it with KitAlive.
    if (!linksResolved || !KitAlive(linkCamera))
        RefreshAnchorTargets();
    return linkCamera;
}

KitRect* KitRect::get_parentRect()
{
    if (!parentKnown)
    {
        // Set even when the search finds nothing, so a rect without a parent rect does not search
        // again on each call.
        parentKnown = true;
        parentRect = RectAboveOf(get_transformCache());
    }
    return parentRect;
}

KitRoot* KitRect::get_owningRoot()
{
    // Climbs to the topmost rect and keeps the answer there only, so the rects of one chain share
    // a single search for the root. The flag, not the pointer, tells whether the search was done,
    // because finding no root is a valid answer.
    KitRect* top = this;
    for (KitRect* above = top->get_parentRect(); KitAlive(above); above = above->get_parentRect())
        top = above;
    if (!top->rootKnown)
    {
        top->rootKnown = true;
        top->rootCache = KestrumEngine::FindComponentUpwards<KitRoot>(top->get_gameObjectCache());
    }
    return top->rootCache;
}

bool KitRect::get_hasAnchorTargets()
{
    // One live target is enough here, while get_isFullyLinked wants all four. A subclass can still
    // turn anchoring off through AcceptsAnchors.
    const bool linked = leftLink->HasLiveTarget() || rightLink->HasLiveTarget() || topLink->HasLiveTarget() ||
                        bottomLink->HasLiveTarget();
    return linked && AcceptsAnchors();
}

bool KitRect::get_isFullyLinked()
{
    return leftLink->HasLiveTarget() && rightLink->HasLiveTarget() && bottomLink->HasLiveTarget() &&
           topLink->HasLiveTarget();
}

bool KitRect::get_isLinkedHorizontally()
{
    return leftLink->HasLiveTarget() || rightLink->HasLiveTarget();
}

bool KitRect::get_isLinkedVertically()
{
    return bottomLink->HasLiveTarget() || topLink->HasLiveTarget();
}

// Depth in front of the link camera at which SidesRelativeTo takes the camera's edge points; 0
// without a camera.
float KitRect::get_cameraPlaneDistance()
{
    Camera* camera = get_linkCamera();
    if (!KitAlive(camera))
        return 0.0f;
    if (!camera->get_orthographic())
    {
        Transform* cameraTransform = camera->get_transform();
        Transform* own = get_transformCache();
        // The plane passes through the rect's position and faces its local -z. With the camera at
        // z -10 looking along +z and an unrotated rect at z 0, the ray enters the plane at 10.
        const KestrumEngine::Plane plane(own->get_rotation() * Vector3(0.0f, 0.0f, -1.0f), own->get_position());
        const KestrumEngine::Ray ray(cameraTransform->get_position(), cameraTransform->get_forward());
        float enter = 0.0f;
        if (plane.Raycast(ray, enter))
            return enter;
    }
    // Reached by orthographic cameras and by perspective ones whose forward ray misses the plane.
    // It answers the middle of the clip range: near 1 and far 101 give 51.
    return (camera->get_nearClipPlane() + camera->get_farClipPlane()) * 0.5f;
}

// One array of four serves every rect, for corners as well as sides. A caller that needs both, or
// the values of two rects, must copy the first result before asking for the second.
corvane::Array<Vector3>* KitRect::Scratch()
{
    if (s_Scratch == nullptr)
        s_Scratch = corvane::Array<Vector3>::New(4);
    return s_Scratch;
}

corvane::Array<Vector3>* KitRect::get_cornersWorld()
{
    corvane::Array<Vector3>* corners = Scratch();
    const Vector3 position = get_transformCache()->get_position();
    for (int i = 0; i < 4; ++i)
        (*corners)[i] = position;
    return corners;
}

void KitRect::MarkStale(bool includeChildren)
{
    // The call below is virtual, so each child's override runs on the way down the tree. With
    // includeChildren false only this rect is marked.
    isChanged = true;
    if (!includeChildren)
        return;
    for (int32_t i = 0; i < childRects->count; ++i)
        childRects->GetAt(i)->MarkStale(true);
}

corvane::Array<Vector3>* KitRect::SidesRelativeTo(Transform* relativeTo)
{
    // The getter in the condition resolves the camera, so the field can be read directly in the
    // next line.
    if (KitAlive(get_linkCamera()))
        return ZindleTools::CameraEdgePoints(linkCamera, get_cameraPlaneDistance(), relativeTo);
    corvane::Array<Vector3>* sides = Scratch();
    Vector3 position = get_transformCache()->get_position();
    // Without a live relativeTo the position stays in world space.
    if (KitAlive(relativeTo))
        position = relativeTo->InverseTransformPoint(position);
    for (int i = 0; i < 4; ++i)
        (*sides)[i] = position;
    return sides;
}

// Serves links whose target has no KitRect and is therefore placed through its camera. If either
// camera is missing, the rect's present local position is returned, so the caller gets a point
// that causes no move.
Vector3 KitRect::LocalPointOf(KitAnchorLink* link, Transform* parent)
{
    if (!KitAlive(get_linkCamera()) || !KitAlive(link->targetCamera))
        return get_transformCache()->get_localPosition();
    Vector3 point = link->targetCamera->WorldToViewportPoint(link->targetTransform->get_position());
    const KestrumEngine::Rect pixels = link->targetCamera->get_pixelRect();
    point = Vector3(point.x * pixels.width + pixels.x, point.y * pixels.height + pixels.y, point.z);
    point = linkCamera->ViewportToWorldPoint(point);
    if (KitAlive(parent))
        point = parent->InverseTransformPoint(point);
    // Only x and y are brought to whole numbers; z keeps its fraction.
    point.x = static_cast<float>(KitMath::RoundHalfUp(point.x));
    point.y = static_cast<float>(KitMath::RoundHalfUp(point.y));
    return point;
}

// Applies the anchors at once instead of waiting for the next Update, and does nothing when no
// live target is linked or the subclass refuses anchors.
void KitRect::ApplyAnchors()
{
    if (get_hasAnchorTargets() && anchorRefresh != KitAnchorRefresh::AtStart)
        OnAnchorsChanged();
}

void KitRect::RefreshAnchorTargets()
{
    linksResolved = true;
    // This loop must finish before FindLinkCamera runs, because that method reads targetRect to
    // decide whether a camera is needed.
    for (KitAnchorLink* link : {leftLink, bottomLink, rightLink, topLink})
        link->targetRect =
            link->HasLiveTarget() ? link->targetTransform->get_gameObject()->GetComponent<KitRect>() : nullptr;
    linkCamera = ZindleTools::FindLayerCamera(get_gameObjectCache()->get_layer());
    for (KitAnchorLink* link : {leftLink, bottomLink, rightLink, topLink})
        FindLinkCamera(link);
    // Makes the next Update apply the new targets even in the modes that do not do so every frame.
    anchorsDue = true;
}

// A target with its own KitRect needs no camera, so the field is cleared for it as it is for a
// dead target. Otherwise the camera is found by the target object's layer.
void KitRect::FindLinkCamera(KitAnchorLink* link)
{
    if (!link->HasLiveTarget() || KitAlive(link->targetRect))
        link->targetCamera = nullptr;
    else
        link->targetCamera = ZindleTools::FindLayerCamera(link->targetTransform->get_gameObject()->get_layer());
}

void KitRect::RefreshAndApplyAnchors()
{
    RefreshAnchorTargets();
    ApplyAnchors();
}

// Points all four links at one transform and leaves their other settings as they are. A null
// target unlinks all four sides.
void KitRect::SetAnchorTarget(Transform* target)
{
    for (KitAnchorLink* link : {leftLink, rightLink, bottomLink, topLink})
        link->targetTransform = target;
    RefreshAnchorTargets();
    ApplyAnchors();
}

void KitRect::SetAnchorTarget(KestrumEngine::GameObject* target)
{
    SetAnchorTarget(KitAlive(target) ? target->get_transform() : nullptr);
}

void KitRect::SetAnchorTarget(KestrumEngine::GameObject* target, int32_t left, int32_t bottom, int32_t right,
                              int32_t top)
{
    Transform* transform = KitAlive(target) ? target->get_transform() : nullptr;
    // Left and bottom get 0, right and top get 1, the same values the links are created with; the
    // integer arguments go in as the offsets.
    leftLink->Assign(transform, 0.0f, static_cast<float>(left));
    rightLink->Assign(transform, 1.0f, static_cast<float>(right));
    bottomLink->Assign(transform, 0.0f, static_cast<float>(bottom));
    topLink->Assign(transform, 1.0f, static_cast<float>(top));
    RefreshAnchorTargets();
    ApplyAnchors();
}

void KitRect::Update()
{
    if (!linksResolved)
        RefreshAnchorTargets();
    const int32_t frame = KestrumEngine::Time::get_frameCount();
    // Already anchored in this frame, for instance because a dependant called Update first, so the
    // engine's own call ends here.
    if (lastAnchorFrame == frame)
        return;
    if (anchorRefresh == KitAnchorRefresh::EveryFrame || anchorsDue)
    {
        // Stamped before the targets are visited, which ends cycles. If A and B are tied to each
        // other, A stamps itself and updates B, and B sees that A carries this frame's number and
        // does not call back.
        lastAnchorFrame = frame;
        // Cleared before the work, so a refresh triggered while the anchors are applied stays due
        // for the next frame.
        anchorsDue = false;
        bool anyTarget = false;
        for (KitAnchorLink* link : {leftLink, bottomLink, rightLink, topLink})
        {
            if (!link->HasLiveTarget())
                continue;
            anyTarget = true;
            // Targets are anchored before their dependants.
            if (KitAlive(link->targetRect) && link->targetRect->lastAnchorFrame != frame)
                link->targetRect->Update();
        }
        if (anyTarget)
            OnAnchorsChanged();
    }
    OnFrame();
}

void KitRect::OnEnable()
{
    // No frame has the number -1, so a rect switched off and on within one frame can be anchored
    // again in that frame.
    lastAnchorFrame = -1;
    if (anchorRefresh == KitAnchorRefresh::WhenEnabled)
    {
        // The targets may have changed while the rect was off; the next Update looks them up
        // again.
        linksResolved = false;
        anchorsDue = true;
    }
    // Before the first Start the setup is left to Start, so it does not run twice for a new rect.
    if (hasStarted)
        OnSetup();
    lastAnchorFrame = -1;
}

void KitRect::Start()
{
    hasStarted = true;
    OnSetup();
    OnBegin();
}

void KitRect::OnSetup()
{
    isChanged = true;
    // Both flags are cleared before get_parentRect is called, which forces a new search instead of
    // answering with the parent from before.
    rootKnown = false;
    parentKnown = false;
    // A re-parent before the start may have listed the rect already; it is listed once, so
    // that leaving the list on disabling leaves nothing behind.
    if (KitRect* parent = get_parentRect(); KitAlive(parent) && !parent->childRects->Contains(this))
        parent->childRects->Add(this);
}

void KitRect::OnDisable()
{
    // Reads the field and not the getter: the rect must leave the list it was added to, even if
    // the hierarchy above it has changed since. The fields are cleared only after that.
    if (KitAlive(parentRect))
        parentRect->childRects->Remove(this);
    parentKnown = false;
    rootKnown = false;
    rootCache = nullptr;
    parentRect = nullptr;
}

void KitRect::OnParentChanged()
{
    parentKnown = false;
    KitRect* found = RectAboveOf(get_transformCache());
    // A move between plain objects under the same rect changes nothing in the lists. Otherwise the
    // rect leaves the old list before it joins the new one, so it is never in both.
    if (found == parentRect)
        return;
    if (KitAlive(parentRect))
        parentRect->childRects->Remove(this);
    parentRect = found;
    if (KitAlive(parentRect) && !parentRect->childRects->Contains(this))
        parentRect->childRects->Add(this);
    rootKnown = false;
}

void KitRect::SnapAnchorsTo(float x, float y, float width, float height)
{
    if (!get_hasAnchorTargets())
        return;
    // The links are snapped in the space of the direct parent transform, whether or not that
    // parent has a rect.
    KestrumEngine::Transform* parent = get_transformCache()->get_parent();
    if (leftLink->HasLiveTarget())
        leftLink->SnapHorizontal(parent, x);
    if (rightLink->HasLiveTarget())
        rightLink->SnapHorizontal(parent, x + width);
    if (bottomLink->HasLiveTarget())
        bottomLink->SnapVertical(parent, y);
    if (topLink->HasLiveTarget())
        topLink->SnapVertical(parent, y + height);
}

// Registers fields and methods by name with the runtime. The three SetAnchorTarget overloads share
// one name, so each needs a cast to select its signature; a new overload needs its own entry.
CORVANE_DEFINE_CLASS(
    KitRect, WidgetKitAssembly, "", "KitRect", corvane::kClassPublic | corvane::kClassAbstract,
    CORVANE_FIELD(leftLink, corvane::kFieldPublic), CORVANE_FIELD(rightLink, corvane::kFieldPublic),
    CORVANE_FIELD(bottomLink, corvane::kFieldPublic), CORVANE_FIELD(topLink, corvane::kFieldPublic),
    CORVANE_FIELD(anchorRefresh, corvane::kFieldPublic), CORVANE_METHOD(Update, corvane::kMethodPrivate),
    CORVANE_METHOD(OnEnable, corvane::kMethodPrivate), CORVANE_METHOD(Start, corvane::kMethodPrivate),
    CORVANE_METHOD(OnDisable, corvane::kMethodPrivate),
    CORVANE_METHOD(OnTransformParentChanged, corvane::kMethodPrivate), CORVANE_METHOD(AcceptsAnchors),
    CORVANE_METHOD(ApplyAnchors), CORVANE_METHOD(ComputeEffectiveAlpha), CORVANE_METHOD(FindLinkCamera),
    CORVANE_METHOD(LocalPointOf), CORVANE_METHOD(MarkStale), CORVANE_METHOD(OnAnchorsChanged), CORVANE_METHOD(OnBegin),
    CORVANE_METHOD(OnFrame), CORVANE_METHOD(OnSetup), CORVANE_METHOD(RefreshAnchorTargets),
    CORVANE_METHOD(RefreshAndApplyAnchors),
    CORVANE_METHOD_NAMED("SetAnchorTarget",
                         static_cast<void (KitRect::*)(KestrumEngine::Transform*)>(&KitRect::SetAnchorTarget)),
    CORVANE_METHOD_NAMED("SetAnchorTarget",
                         static_cast<void (KitRect::*)(KestrumEngine::GameObject*)>(&KitRect::SetAnchorTarget)),
    CORVANE_METHOD_NAMED("SetAnchorTarget",
                         static_cast<void (KitRect::*)(KestrumEngine::GameObject*, int32_t, int32_t, int32_t, int32_t)>(
                             &KitRect::SetAnchorTarget)),
    CORVANE_METHOD(SidesRelativeTo), CORVANE_METHOD(get_cameraPlaneDistance), CORVANE_METHOD(get_cornersWorld),
    CORVANE_METHOD(get_gameObjectCache), CORVANE_METHOD(get_hasAnchorTargets), CORVANE_METHOD(get_isFullyLinked),
    CORVANE_METHOD(get_isLinkedHorizontally), CORVANE_METHOD(get_isLinkedVertically), CORVANE_METHOD(get_linkCamera),
    CORVANE_METHOD(get_owningRoot), CORVANE_METHOD(get_parentRect), CORVANE_METHOD(get_transformCache),
    CORVANE_METHOD(set_alpha))
