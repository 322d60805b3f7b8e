/*
 * Works out a reference rectangle, picks the point on it for the chosen side, adds the offsets and
 * moves its object there. Start resolves the container, root and camera that PlaceAnchor reads,
 * then places the object. Later placements come from Update while the component is enabled, or
 * from the resize callback that Awake adds to the shared UICamera list and OnDestroy removes. The
 * rectangle's source decides how the point is turned into a world position.
 */
#include "WidgetKit/Widgets/KitAnchor.h"

#include "ScriptAPI/Animation/Animation.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Generics/ObjectUtilities.h"
#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Screen/Screen.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Input/UICameraCallbacks.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/Kernel/KitRoot.h"
#include "WidgetKit/Kernel/KitWidget.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::Mathf;
using KestrumEngine::Rect;
using KestrumEngine::Transform;
using KestrumEngine::Vector3;
using KestrumEngine::Vector4;

namespace
{
Rect AnchorRectOf(KestrumEngine::Bounds bounds)
{
    const Vector3 min = bounds.get_min();
    const Vector3 size = bounds.get_size();
    return Rect(min.x, min.y, size.x, size.y);
}
}

SimpleCallback* KitAnchor::ResizeHandler()
{
    // The delegate is made once and kept, so Awake and OnDestroy add and remove the same one. The
    // method is found by name, so renaming OnScreenResized means changing this string too.
    if (m_ResizeHandler == nullptr)
        m_ResizeHandler = static_cast<SimpleCallback*>(System::MulticastDelegate::New(
            corvane::ClassOf<SimpleCallback>(), this, *corvane::ClassOf<KitAnchor>().FindMethod("OnScreenResized", 0)));
    return m_ResizeHandler;
}

void KitAnchor::Awake()
{
    ownTransform = get_transform();
    ownAnimation = GetComponent<KestrumEngine::Animation>();
    UICamera::onScreenSizeChanged = static_cast<SimpleCallback*>(
        System::MulticastDelegate::Combine(UICamera::onScreenSizeChanged, ResizeHandler()));
}

void KitAnchor::OnDestroy()
{
    // The list is static and outlives this object; a handler left in it could still be called
    // after the anchor is destroyed.
    UICamera::onScreenSizeChanged =
        static_cast<SimpleCallback*>(System::MulticastDelegate::Remove(UICamera::onScreenSizeChanged, ResizeHandler()));
}

void KitAnchor::OnScreenResized()
{
    // Before Start the camera and root may not be resolved yet, and without applyOnce Update
    // already does the placing. This is a plain callback, so it still works after PlaceAnchor has
    // disabled the component.
    if (anchorStarted && applyOnce)
        PlaceAnchor();
}

void KitAnchor::Start()
{
    if (!KitAlive(anchorContainer) && KitAlive(legacyWidgetContainer))
    {
        anchorContainer = legacyWidgetContainer->get_gameObject();
        legacyWidgetContainer = nullptr;
    }
    ownRoot = KestrumEngine::FindComponentUpwards<KitRoot>(get_gameObject());
    if (!KitAlive(anchorCamera))
        anchorCamera = ZindleTools::FindLayerCamera(get_gameObject()->get_layer());
    PlaceAnchor();
    anchorStarted = true;
}

void KitAnchor::PlaceAnchor()
{
    // A playing animation keeps control of the object. Leaving here also skips the switch-off at
    // the end, so Update tries again until the animation stops.
    if (KitAlive(ownAnimation) && ownAnimation->get_enabled() && ownAnimation->get_isPlaying())
        return;
    if (!KitAlive(ownTransform))
        ownTransform = get_transform();

    // The first match wins: widget, panel, any other container, then camera. Bounds of a container
    // with a parent are measured against that parent, which is why the point later goes through
    // the parent's transform.
    KitWidget* widget = KitAlive(anchorContainer) ? anchorContainer->GetComponent<KitWidget>() : nullptr;
    KitPanel* panel = KitAlive(anchorContainer) ? anchorContainer->GetComponent<KitPanel>() : nullptr;
    Transform* containerParent = KitAlive(anchorContainer) ? anchorContainer->get_transform()->get_parent() : nullptr;
    bool cameraPath = false;
    bool panelPath = false;
    if (KitAlive(widget))
    {
        Transform* own = widget->get_transform();
        referenceRect = AnchorRectOf(
            KitMath::LocalWidgetBounds(KitAlive(containerParent) ? containerParent : own, own, false, false));
    }
    else if (KitAlive(panel))
    {
        panelPath = true;
        if (panel->clipMode != KitClipMode::Unclipped)
        {
            // x and y hold the centre, z and w the size: (10, 20, 200, 100) gives a rectangle
            // starting at (-90, -30), 200 wide and 100 high.
            const Vector4 c = panel->get_finalClipRegion();
            referenceRect = Rect(c.x - c.z / 2.0f, c.y - c.w / 2.0f, c.z, c.w);
        }
        else
        {
            const float screenWidth = static_cast<float>(KestrumEngine::Screen::get_width());
            const float screenHeight = static_cast<float>(KestrumEngine::Screen::get_height());
            // Half the virtual units per screen pixel. On a 1920 by 1080 screen with an effective
            // height of 720, s is 1/3 and the rectangle starts at (-640, -360) and measures 1280
            // by 720.
            const float s = KitAlive(ownRoot) && screenHeight > 0.0f
                                ? static_cast<float>(ownRoot->get_EffectiveHeight()) / screenHeight * 0.5f
                                : 0.5f;
            referenceRect = Rect(-screenWidth * s, -screenHeight * s, screenWidth * s * 2.0f, screenHeight * s * 2.0f);
        }
    }
    else if (KitAlive(anchorContainer))
    {
        Transform* own = anchorContainer->get_transform();
        referenceRect =
            AnchorRectOf(KitMath::LocalWidgetBounds(KitAlive(containerParent) ? containerParent : own, own, false));
    }
    else if (KitAlive(anchorCamera))
    {
        cameraPath = true;
        referenceRect = anchorCamera->get_pixelRect();
    }
    else
    {
        return;
    }

    const float xMin = referenceRect.x;
    const float yMin = referenceRect.y;
    const float xMax = referenceRect.x + referenceRect.width;
    const float yMax = referenceRect.y + referenceRect.height;
    // Both start in the middle and each switch moves only its own axis. Top keeps the middle x and
    // takes yMax; Center is changed by neither.
    float x = (xMin + xMax) * 0.5f;
    float y = (yMin + yMax) * 0.5f;
    switch (anchorSide)
    {
    case KitAnchorSide::BottomLeft:
    case KitAnchorSide::Left:
    case KitAnchorSide::TopLeft: x = xMin; break;
    case KitAnchorSide::TopRight:
    case KitAnchorSide::Right:
    case KitAnchorSide::BottomRight: x = xMax; break;
    default: break;
    }
    switch (anchorSide)
    {
    case KitAnchorSide::TopLeft:
    case KitAnchorSide::Top:
    case KitAnchorSide::TopRight: y = yMax; break;
    case KitAnchorSide::BottomLeft:
    case KitAnchorSide::BottomRight:
    case KitAnchorSide::Bottom: y = yMin; break;
    default: break;
    }
    // With a width of 1280, a fraction of 0.25 and a shift of 10 move x by 330.
    x += pixelShift.x + fractionOffset.x * referenceRect.width;
    y += pixelShift.y + fractionOffset.y * referenceRect.height;

    const Vector3 current = ownTransform->get_position();
    Vector3 point;
    if (cameraPath)
    {
        if (anchorCamera->get_orthographic())
        {
            x = Mathf::Round(x);
            y = Mathf::Round(y);
        }
        // The object keeps its present depth from the camera, so only its place on the screen
        // changes.
        const float depth = anchorCamera->WorldToScreenPoint(current).z;
        point = anchorCamera->ScreenToWorldPoint(Vector3(x, y, depth));
    }
    else
    {
        point = Vector3(Mathf::Round(x), Mathf::Round(y), 0.0f);
        if (panelPath)
            point = panel->get_transform()->TransformPoint(point);
        else if (KitAlive(containerParent))
            point = containerParent->TransformPoint(point);
        point.z = current.z;
    }
    // Moves shorter than 0.00001 units are skipped, so a settled anchor does not keep writing its
    // transform.
    if ((point - current).get_sqrMagnitude() >= 1e-10f)
        ownTransform->set_position(point);
    // During play one placement is enough, as the resize callback repeats it when needed. Outside
    // play the component stays enabled.
    if (applyOnce && KestrumEngine::Application::get_isPlaying())
        set_enabled(false);
}

// The fields marked as not serialized are filled again at run time by Awake, Start, ResizeHandler
// and PlaceAnchor, so they need no saved value.
CORVANE_DEFINE_ENUM(KitAnchorSide, WidgetKitAssembly, "", "KitAnchorSide", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(BottomLeft), CORVANE_ENUM_VALUE(Left), CORVANE_ENUM_VALUE(TopLeft),
                    CORVANE_ENUM_VALUE(Top), CORVANE_ENUM_VALUE(TopRight), CORVANE_ENUM_VALUE(Right),
                    CORVANE_ENUM_VALUE(BottomRight), CORVANE_ENUM_VALUE(Bottom), CORVANE_ENUM_VALUE(Center))
CORVANE_DEFINE_CLASS(
    KitAnchor, WidgetKitAssembly, "", "KitAnchor", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/UI/Anchor")),
    CORVANE_FIELD(anchorCamera, corvane::kFieldPublic), CORVANE_FIELD(anchorContainer, corvane::kFieldPublic),
    CORVANE_FIELD(anchorSide, corvane::kFieldPublic), CORVANE_FIELD(applyOnce, corvane::kFieldPublic),
    CORVANE_FIELD(fractionOffset, corvane::kFieldPublic), CORVANE_FIELD(pixelShift, corvane::kFieldPublic),
    CORVANE_FIELD(legacyWidgetContainer, corvane::kFieldPublic),
    CORVANE_FIELD(ownTransform, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(ownAnimation, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(referenceRect, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(ownRoot, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(anchorStarted, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(m_ResizeHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_METHOD(Awake, corvane::kMethodPrivate), CORVANE_METHOD(OnDestroy, corvane::kMethodPrivate),
    CORVANE_METHOD(OnScreenResized), CORVANE_METHOD(Start, corvane::kMethodPrivate),
    CORVANE_METHOD(Update, corvane::kMethodPrivate), CORVANE_METHOD(PlaceAnchor))
