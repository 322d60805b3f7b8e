/*
 * Measures a reference area, derives a size from it by mode, and writes that size to the first
 * target the object has. Awake caches the components and subscribes to the screen-resize callback,
 * Start resolves the frame, camera and root, and Update does the work through FindArea. A one-shot
 * component disables itself after a successful pass in play mode, and from then on the resize
 * handler calls Update directly. OnDestroy must take the handler out again, because the callback
 * is static and shared by all stretches.
 */
#include "WidgetKit/Widgets/KitStretch.h"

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
#include "WidgetKit/Kernel/KitAtlas.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/Kernel/KitRoot.h"
#include "WidgetKit/WidgetKitAssembly.h"
#include "WidgetKit/Widgets/KitSprite.h"

using KestrumEngine::Vector3;
using KestrumEngine::Vector4;

namespace
{
// Keeps x and y of the bounds and drops their depth.
KestrumEngine::Rect KitStretchAreaOf(const KestrumEngine::Bounds& bounds)
{
    const Vector3 low = bounds.get_min();
    const Vector3 size = bounds.get_size();
    return KestrumEngine::Rect(low.x, low.y, size.x, size.y);
}
}

// Builds the delegate on first use and keeps it, so Awake and OnDestroy hand over the same one.
// The method is found by its name string, so a rename has to change the string and the class table
// too.
SimpleCallback* KitStretch::ResizeHandler()
{
    if (m_ResizeHandler == nullptr)
        m_ResizeHandler = static_cast<SimpleCallback*>(
            System::MulticastDelegate::New(corvane::ClassOf<SimpleCallback>(), this,
                                           *corvane::ClassOf<KitStretch>().FindMethod("OnScreenResized", 0)));
    return m_ResizeHandler;
}

void KitStretch::OnScreenResized()
{
    // Before Start has finished, camera and root are not resolved yet, so a resize is ignored. A
    // component that is not one-shot picks the new size up in its next Update.
    if (started && oneShot)
        Update();
}

void KitStretch::Awake()
{
    animation = GetComponent<KestrumEngine::Animation>();
    area = KestrumEngine::Rect(0.0f, 0.0f, 0.0f, 0.0f);
    ownTransform = get_transform();
    ownWidget = GetComponent<KitWidget>();
    ownSprite = GetComponent<KitSprite>();
    ownPanel = GetComponent<KitPanel>();
    // Combine returns a new list and leaves the old one as it was, so the result has to be stored
    // back.
    UICamera::onScreenSizeChanged = static_cast<SimpleCallback*>(
        System::MulticastDelegate::Combine(UICamera::onScreenSizeChanged, ResizeHandler()));
}

void KitStretch::OnDestroy()
{
    // Without this the static callback would still hold and call the destroyed component.
    UICamera::onScreenSizeChanged =
        static_cast<SimpleCallback*>(System::MulticastDelegate::Remove(UICamera::onScreenSizeChanged, ResizeHandler()));
}

void KitStretch::Start()
{
    // The old widget reference counts only when no frame object is set; it is turned into that
    // widget's object once and then cleared.
    if (!KitAlive(frameObject) && KitAlive(legacyFrameWidget))
    {
        frameObject = legacyFrameWidget->get_gameObject();
        legacyFrameWidget = nullptr;
    }
    if (!KitAlive(viewCamera))
        viewCamera = ZindleTools::FindLayerCamera(get_gameObject()->get_layer());
    // Looked up once, so moving the object below another root later is not noticed.
    root = KestrumEngine::FindComponentUpwards<KitRoot>(get_gameObject());
    // Update runs before started is set, and may already disable the component here.
    Update();
    started = true;
}

// Tries the sources in a fixed order: frame widget, frame panel, the frame object's widget bounds,
// then the camera. Returns false when there is none. The adjustment differs from 1 only for a
// camera area below a root, the one case measured in screen pixels that still need converting.
bool KitStretch::FindArea(float& adjustment)
{
    adjustment = 1.0f;
    KitWidget* frameWidget = KitAlive(frameObject) ? frameObject->GetComponent<KitWidget>() : nullptr;
    KitPanel* framePanel = KitAlive(frameObject) ? frameObject->GetComponent<KitPanel>() : nullptr;
    if (KitAlive(frameWidget))
    {
        // In the space of the own parent; without one, in the frame widget's own space.
        KestrumEngine::Transform* parent = ownTransform->get_parent();
        KestrumEngine::Transform* frame = frameWidget->get_transform();
        area = KitStretchAreaOf(KitMath::LocalWidgetBounds(KitAlive(parent) ? parent : frame, frame, false, false));
        return true;
    }
    if (KitAlive(framePanel))
    {
        if (framePanel->clipMode != KitClipMode::Unclipped)
        {
            const Vector4 r = framePanel->get_finalClipRegion();
            // The clip region holds centre and size, the rectangle a corner and size: centre 10, 0
            // with size 200, 100 becomes corner -90, -50.
            area = KestrumEngine::Rect(r.x - r.z / 2.0f, r.y - r.w / 2.0f, r.z, r.w);
            return true;
        }
        const float screenWidth = static_cast<float>(KestrumEngine::Screen::get_width());
        const float screenHeight = static_cast<float>(KestrumEngine::Screen::get_height());
        // An unclipped panel stands for the whole screen, centred on the origin. On a 1920 by 1080
        // screen with an effective height of 720, k is 1/3 and the area is -640, -360, 1280, 720.
        // Without a root, k is 0.5 and the area keeps the screen's pixel size.
        const float k = KitAlive(root) ? static_cast<float>(root->get_EffectiveHeight()) / screenHeight * 0.5f : 0.5f;
        area =
            KestrumEngine::Rect(-screenWidth * k, -screenHeight * k, screenWidth * k * 2.0f, screenHeight * k * 2.0f);
        return true;
    }
    if (KitAlive(frameObject))
    {
        KestrumEngine::Transform* parent = ownTransform->get_parent();
        KestrumEngine::Transform* frame = frameObject->get_transform();
        area = KitStretchAreaOf(KitMath::LocalWidgetBounds(KitAlive(parent) ? parent : frame, frame, false));
        return true;
    }
    if (KitAlive(viewCamera))
    {
        area = viewCamera->get_pixelRect();
        if (KitAlive(root))
            adjustment = root->get_PixelAdjustment();
        return true;
    }
    return false;
}

void KitStretch::Update()
{
    // These early returns skip the disabling at the end, so a one-shot stretch that is off, still
    // animating or without an area tries again on the next frame.
    if ((KitAlive(animation) && animation->get_isPlaying()) || mode == Off)
        return;
    float adjustment = 1.0f;
    if (!FindArea(adjustment))
        return;
    float w = area.width;
    float h = area.height;
    // Converts screen pixels to the root's units: an area of 1920 by 1080 with an effective height
    // of 720 becomes 1280 by 720. The height test also keeps the division away from zero.
    if (adjustment != 1.0f && h > 1.0f && KitAlive(root))
    {
        const float s = static_cast<float>(root->get_EffectiveHeight()) / h;
        w *= s;
        h *= s;
    }
    // The present size is the starting value, so an axis the mode does not drive keeps what it
    // has.
    const Vector3 current = KitAlive(ownWidget) ? Vector3(static_cast<float>(ownWidget->get_width()),
                                                          static_cast<float>(ownWidget->get_height()), 0.0f)
                                                : ownTransform->get_localScale();
    float x = current.x;
    float y = current.y;
    switch (mode)
    {
    case Horizontal: x = w * sizeFactor.x; break;
    case Vertical: y = h * sizeFactor.y; break;
    case Both:
        x = w * sizeFactor.x;
        y = h * sizeFactor.y;
        break;
    case BothByHeight:
        x = h * sizeFactor.x;
        y = h * sizeFactor.y;
        break;
    case FillKeepingRatio:
        // Covers the area, overflowing on one axis: a 100 by 100 design in a 200 by 100 area
        // becomes 200 by 200.
        if (designSize.x / designSize.y < w / h)
        {
            x = w;
            y = designSize.y * (w / designSize.x);
        }
        else
        {
            x = designSize.x * (h / designSize.y);
            y = h;
        }
        break;
    case FitKeepingRatio:
        // The reverse test keeps the design inside the area: the same 100 by 100 design in 200 by
        // 100 stays 100 by 100.
        if (designSize.x / designSize.y > w / h)
        {
            x = w;
            y = designSize.y * (w / designSize.x);
        }
        else
        {
            x = designSize.x * (h / designSize.y);
            y = h;
        }
        break;
    default: break;
    }
    // A sprite, widget or panel carries the size itself, so its scale goes back to one; otherwise
    // the size would be multiplied by the old scale.
    Vector3 scaleTarget(1.0f, 1.0f, 1.0f);
    if (KitAlive(ownSprite))
    {
        KitAtlas* sheet = ownSprite->get_sheet();
        // The inset is scaled by the atlas's pixel scale for sprites only: an inset of 10 at scale
        // 0.5 takes off 5.
        const float u = KitAlive(sheet) ? sheet->get_pixelScale() : 1.0f;
        if (mode != Vertical)
            ownSprite->set_width(KitMath::RoundHalfEven(x - u * inset.x));
        if (mode != Horizontal)
            ownSprite->set_height(KitMath::RoundHalfEven(y - u * inset.y));
    }
    else if (KitAlive(ownWidget))
    {
        if (mode != Vertical)
            ownWidget->set_width(KitMath::RoundHalfEven(x - inset.x));
        if (mode != Horizontal)
            ownWidget->set_height(KitMath::RoundHalfEven(y - inset.y));
    }
    else if (KitAlive(ownPanel))
    {
        const Vector4 clip = ownPanel->get_baseClipRegion();
        if (mode == Vertical)
            ownPanel->set_baseClipRegion(Vector4(clip.x, clip.y, clip.z, y - inset.y));
        else if (mode == Horizontal)
            ownPanel->set_baseClipRegion(Vector4(clip.x, clip.y, x - inset.x, clip.w));
        else
            ownPanel->set_baseClipRegion(Vector4(clip.x, clip.y, x - inset.x, y - inset.y));
    }
    else
    {
        // With no other target the size becomes the scale itself; only driven axes lose the inset,
        // and z is kept.
        if (mode != Horizontal)
            y -= inset.y;
        if (mode != Vertical)
            x -= inset.x;
        scaleTarget = Vector3(x, y, current.z);
    }
    if (ownTransform->get_localScale() != scaleTarget)
        ownTransform->set_localScale(scaleTarget);
    // Outside play mode the component stays enabled and keeps following its area.
    if (oneShot && KestrumEngine::Application::get_isPlaying())
        set_enabled(false);
}

// OnScreenResized has to stay listed here, since ResizeHandler looks it up by name.
CORVANE_DEFINE_CLASS(
    KitStretch, WidgetKitAssembly, "", "KitStretch", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/UI/Stretch")),
    CORVANE_FIELD(viewCamera, corvane::kFieldPublic), CORVANE_FIELD(frameObject, corvane::kFieldPublic),
    CORVANE_FIELD(mode, corvane::kFieldPublic), CORVANE_FIELD(oneShot, corvane::kFieldPublic),
    CORVANE_FIELD(sizeFactor, corvane::kFieldPublic), CORVANE_FIELD(designSize, corvane::kFieldPublic),
    CORVANE_FIELD(inset, corvane::kFieldPublic), CORVANE_FIELD(legacyFrameWidget, corvane::kFieldPublic),
    CORVANE_FIELD(ownTransform, corvane::kFieldPrivate), CORVANE_FIELD(ownWidget, corvane::kFieldPrivate),
    CORVANE_FIELD(ownSprite, corvane::kFieldPrivate), CORVANE_FIELD(ownPanel, corvane::kFieldPrivate),
    CORVANE_FIELD(root, corvane::kFieldPrivate), CORVANE_FIELD(animation, corvane::kFieldPrivate),
    CORVANE_FIELD(area, corvane::kFieldPrivate), CORVANE_FIELD(started, corvane::kFieldPrivate),
    CORVANE_METHOD(Awake, corvane::kMethodPrivate), CORVANE_METHOD(Start, corvane::kMethodPrivate),
    CORVANE_METHOD(Update, corvane::kMethodPrivate), CORVANE_METHOD(OnDestroy, corvane::kMethodPrivate),
    CORVANE_METHOD(OnScreenResized))
