/*
 * Finds the graphics of one canvas that lie under the pointer and appends them to the event
 * system's result list, topmost first. The public Raycast checks that the pointer is inside the
 * view, works out how far away scene colliders block, then lets the four-argument Raycast collect
 * and sort candidates. It finally drops reversed, behind-camera and blocked graphics. A null event
 * camera carries meaning throughout: positions are then plain screen coordinates and distances are
 * zero. The sorting list and the comparison are static, shared by all raycasters and reused
 * between calls.
 */
#include "UISystem/Graphics/GraphicRaycaster.h"

#include "Platform/Corvane/System/GenericDelegates.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Physics.h"
#include "ScriptAPI/Physics/Physics2D.h"
#include "ScriptAPI/Physics/RaycastHit.h"
#include "ScriptAPI/Physics/RaycastHit2D.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Screen/Screen.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "ScriptAPI/UI/Canvas.h"
#include "ScriptAPI/UI/RectTransformUtility.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/Graphics/CanvasGraphicRegistry.h"
#include "UISystem/Graphics/Graphic.h"
#include "UISystem/Graphics/LiveObject.h"
#include "UISystem/UISystemAssembly.h"

#include <limits>

using KestrumEngine::Camera;
using KestrumEngine::Canvas;
using KestrumEngine::RenderMode;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;
using ui_graphics::Exists;

Canvas* GraphicRaycaster::get_canvas()
{
    // Looks on the raycaster's own object, not its parents, so the canvas has to sit beside it.
    if (!Exists(m_Canvas))
        m_Canvas = GetComponent<Canvas>();
    return m_Canvas;
}

int32_t GraphicRaycaster::get_sortOrderPriority()
{
    Canvas& canvas = corvane::Required(get_canvas());
    // Overlay canvases rank by their own order. Every other mode reports the smallest integer, so
    // it cannot rank above an overlay canvas.
    if (canvas.get_renderMode() == RenderMode::ScreenSpaceOverlay)
        return canvas.get_sortingOrder();
    return std::numeric_limits<int32_t>::min();
}

int32_t GraphicRaycaster::get_renderOrderPriority()
{
    Canvas& canvas = corvane::Required(get_canvas());
    // The same rule as the sort order, applied to the render order.
    if (canvas.get_renderMode() == RenderMode::ScreenSpaceOverlay)
        return canvas.get_renderOrder();
    return std::numeric_limits<int32_t>::min();
}

Camera* GraphicRaycaster::get_eventCamera()
{
    Canvas* canvas = &corvane::Required(get_canvas());
    const RenderMode mode = canvas->get_renderMode();
    // A camera-space canvas with no camera assigned is treated like an overlay. A world-space
    // canvas with none falls through to the main camera below, so the two modes differ when the
    // camera is missing.
    if (mode == RenderMode::ScreenSpaceOverlay ||
        (mode == RenderMode::ScreenSpaceCamera &&
         KestrumEngine::Object::op_Equality(canvas->get_worldCamera(), nullptr)))
        return nullptr;
    Camera* camera = canvas->get_worldCamera();
    return Exists(camera) ? camera : Camera::get_main();
}

float GraphicRaycaster::BlockingDistance(Camera* camera, const KestrumEngine::Ray& ray)
{
    float distance = std::numeric_limits<float>::max();
    // An overlay is drawn over the scene, so no collider can cover it. The largest float stands
    // for "nothing blocks".
    if (get_canvas()->get_renderMode() == RenderMode::ScreenSpaceOverlay || m_BlockingObjects == BlockingObjects::None)
        return distance;
    // The ray covers the depth the camera can see: clip planes at 0.5 and 200 give 199.5. Without
    // a camera it is 100.
    const float length = Exists(camera) ? camera->get_farClipPlane() - camera->get_nearClipPlane() : 100.0f;
    if (m_BlockingObjects == BlockingObjects::ThreeD || m_BlockingObjects == BlockingObjects::All)
    {
        KestrumEngine::RaycastHit hit{};
        if (KestrumEngine::Physics::Raycast(ray, hit, length, m_BlockingMask))
            distance = hit.get_distance();
    }
    if (m_BlockingObjects == BlockingObjects::TwoD || m_BlockingObjects == BlockingObjects::All)
    {
        // A 2D hit replaces the 3D distance, even a farther one.
        const KestrumEngine::RaycastHit2D hit = KestrumEngine::Physics2D::Raycast(
            Vector2(ray.get_origin().x, ray.get_origin().y), Vector2(ray.get_direction().x, ray.get_direction().y),
            length, m_BlockingMask);
        // The fraction is a share of the cast length, so 0.25 of a 100-unit ray becomes a distance
        // of 25, comparable with the 3D distance.
        if (hit.get_collider() != nullptr)
            distance = hit.get_fraction() * length;
    }
    return distance;
}

void GraphicRaycaster::Raycast(PointerEventRecord* eventData, RaycastResultList* resultAppendList)
{
    Canvas* canvas = get_canvas();
    if (canvas == nullptr)
        return;
    const Vector2 pointer = eventData->get_position();
    Camera* camera = get_eventCamera();
    Vector2 viewport;
    // Both branches bring the pointer into the 0 to 1 range: on a 1920 by 1080 screen (960, 540)
    // becomes (0.5, 0.5). The camera branch measures against that camera's own viewport, which may
    // cover part of the screen.
    if (camera == nullptr)
        viewport = Vector2(pointer.x / float(KestrumEngine::Screen::get_width()),
                           pointer.y / float(KestrumEngine::Screen::get_height()));
    else
    {
        const Vector3 point = camera->ScreenToViewportPoint(Vector3(pointer.x, pointer.y, 0.0f));
        viewport = Vector2(point.x, point.y);
    }
    // The edges count as inside, as exactly 0 and 1 pass. A pointer at x = 2000 on a 1920-wide
    // screen gives about 1.04 and ends the cast.
    if (viewport.x < 0.0f || viewport.x > 1.0f || viewport.y < 0.0f || viewport.y > 1.0f)
        return;

    KestrumEngine::Ray ray{};
    // Without a camera the ray stays zeroed; the plane distance further down is not computed in
    // that case.
    if (camera != nullptr)
        ray = camera->ScreenPointToRay(Vector3(pointer.x, pointer.y, 0.0f));
    const float blockingDistance = BlockingDistance(camera, ray);

    if (m_RaycastResults == nullptr)
        m_RaycastResults = GraphicList::New();
    // The list is kept between casts and the call below appends to it, so hits from the previous
    // cast would be reported again without this.
    m_RaycastResults->Clear();
    Raycast(canvas, camera, pointer, m_RaycastResults);

    const bool overlay = camera == nullptr || canvas->get_renderMode() == RenderMode::ScreenSpaceOverlay;
    for (int32_t i = 0; i < m_RaycastResults->get_Count(); ++i)
    {
        Graphic* graphic = m_RaycastResults->get_Item(i);
        KestrumEngine::Transform* placed = graphic->get_gameObject()->get_transform();
        const Vector3 facing = placed->get_rotation() * Vector3::get_forward();
        if (m_IgnoreReversedGraphics)
        {
            const Vector3 view = camera == nullptr ? Vector3::get_forward()
                                                   : camera->get_transform()->get_rotation() * Vector3::get_forward();
            // A graphic turned half round has its forward at (0, 0, -1) against a view of (0, 0,
            // 1); the dot product is -1 and it is skipped. One seen exactly edge-on gives 0 and is
            // skipped too.
            if (!(Vector3::Dot(view, facing) > 0.0f))
                continue;
        }
        float distance = 0.0f;
        if (!overlay)
        {
            // Where the ray meets the graphic's plane: the offset to the graphic along its normal,
            // divided by the ray's progress along that normal. With the normal and the ray both
            // (0, 0, 1) and the graphic 10 units ahead this is 10; a negative value lies behind
            // the ray's origin.
            distance = Vector3::Dot(facing, placed->get_position() - ray.get_origin()) /
                       Vector3::Dot(facing, ray.get_direction());
            if (distance < 0.0f)
                continue;
        }
        // With a collider at 8, a graphic at 10 is hidden. Equal distances count as blocked as
        // well.
        if (distance >= blockingDistance)
            continue;
        RaycastResult result{};
        result.m_GameObject = graphic->get_gameObject();
        result.module = this;
        result.distance = distance;
        // Taken before the result is added, so it equals the result's position in the list. The
        // list may already hold hits from elsewhere: after three of them, the first one here gets
        // index 3.
        result.index = float(corvane::Required(resultAppendList).get_Count());
        result.depth = graphic->get_depth();
        result.sortingLayer = canvas->get_sortingLayerID();
        result.sortingOrder = canvas->get_sortingOrder();
        result.screenPosition = pointer;
        resultAppendList->Add(result);
    }
}

int32_t GraphicRaycaster::CompareDepths(Graphic* a, Graphic* b)
{
    // The operands are swapped to sort the deepest value first: for depths 5 and 2 this compares 2
    // with 5 and returns -1, placing a ahead of b. Comparing instead of subtracting cannot
    // overflow.
    const int32_t first = b->get_depth(), second = a->get_depth();
    return first < second ? -1 : (second < first ? 1 : 0);
}

void GraphicRaycaster::Raycast(Canvas* canvas, Camera* eventCamera, Vector2 pointerPosition, GraphicList* results)
{
    if (s_SortedGraphics == nullptr)
        s_SortedGraphics = GraphicList::New();
    // A canvas without registered graphics yields the shared empty set, so no null test is needed,
    // and the set must not be changed here.
    GraphicSet* graphics = CanvasGraphicRegistry::GetGraphicsForCanvas(canvas);
    for (int32_t i = 0; i < graphics->get_Count(); ++i)
    {
        Graphic* graphic = graphics->get_Item(i);
        // The tests run from cheap to costly: two plain values, then the rectangle, then the climb
        // through the parents in Graphic::Raycast.
        if (graphic->get_depth() == -1 || !graphic->get_raycastTarget())
            continue;
        if (!KestrumEngine::RectTransformUtility::RectangleContainsScreenPoint(graphic->get_rectTransform(),
                                                                               pointerPosition, eventCamera))
            continue;
        if (graphic->Raycast(pointerPosition, eventCamera))
            s_SortedGraphics->Add(graphic);
    }
    // Built once and kept. CompareDepths is found by name with two parameters, so it has to stay
    // in the method list below under that name.
    if (s_ByDepth == nullptr)
        s_ByDepth = static_cast<System::Comparison<Graphic*>*>(
            System::MulticastDelegate::New(corvane::ClassOf<System::Comparison<Graphic*>>(), nullptr,
                                           *corvane::ClassOf<GraphicRaycaster>().FindMethod("CompareDepths", 2)));
    s_SortedGraphics->Sort(System::Collections::Generic::Calling(s_ByDepth));
    // Appends without clearing; emptying the results beforehand is the caller's part.
    for (int32_t i = 0; i < s_SortedGraphics->get_Count(); ++i)
        results->Add(s_SortedGraphics->get_Item(i));
    // The static list must be empty for the next call, or this canvas's hits would turn up among
    // another's.
    s_SortedGraphics->Clear();
}

namespace
{
using corvane::Attribute;
using KestrumEngine::SerializeField;
using KestrumEngine::Serialization::FormerlySerializedAsAttribute;
}

// The enum is registered because the raycaster keeps a serialized field of that type. In the class
// below, FormerlySerializedAs lets data saved under the older field names still load. Raycast
// needs the cast to pick one of its overloads; the four-argument form is an internal step and is
// not registered.
CORVANE_DEFINE_ENUM(BlockingObjects, UISystemAssembly, "KestrumEngine.UI", "BlockingObjects", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(None), CORVANE_ENUM_VALUE(TwoD), CORVANE_ENUM_VALUE(ThreeD),
                    CORVANE_ENUM_VALUE(All))

CORVANE_DEFINE_CLASS(
    GraphicRaycaster, UISystemAssembly, "KestrumEngine.UI", "GraphicRaycaster", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Event/Graphic Raycaster")),
    CORVANE_FIELD(m_IgnoreReversedGraphics, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("ignoreReversedGraphics"), Attribute<SerializeField>()),
    CORVANE_FIELD(m_BlockingObjects, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("blockingObjects"), Attribute<SerializeField>()),
    CORVANE_FIELD(m_BlockingMask, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_Canvas, corvane::kFieldPrivate), CORVANE_FIELD(m_RaycastResults, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(s_SortedGraphics, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(s_ByDepth, corvane::kFieldPrivate), CORVANE_METHOD(get_canvas),
    CORVANE_METHOD(get_sortOrderPriority), CORVANE_METHOD(get_renderOrderPriority), CORVANE_METHOD(get_eventCamera),
    CORVANE_METHOD(get_ignoreReversedGraphics), CORVANE_METHOD(set_ignoreReversedGraphics),
    CORVANE_METHOD(CompareDepths),
    CORVANE_METHOD_NAMED("Raycast", static_cast<void (GraphicRaycaster::*)(PointerEventRecord*, RaycastResultList*)>(
                                        &GraphicRaycaster::Raycast)),
    CORVANE_METHOD(get_blockingObjects), CORVANE_METHOD(set_blockingObjects))
