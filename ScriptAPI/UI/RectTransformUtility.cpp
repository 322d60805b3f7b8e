#include "ScriptAPI/UI/RectTransformUtility.h"

#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Math/Plane.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/UI/Canvas.h"
#include "ScriptAPI/UI/RectTransform.h"

namespace KestrumEngine
{
namespace
{
// Without a camera, screen points are cast from this depth into the screen.
constexpr float kScreenSpaceRayOriginZ = -100.0f;

Vector2 Transposed(Vector2 v)
{
    return Vector2(v.y, v.x);
}

bool IsLiveRectTransform(Transform* transform)
{
    return transform != nullptr && &transform->GetClass() == &corvane::ClassOf<RectTransform>() &&
           Object::op_Implicit(transform);
}

// The layout changes run on the rect transform children first, which never keep their positioning.
template<class Change>
void ForEachRectTransformChild(RectTransform* rect, Change change)
{
    for (int32_t i = 0; i < rect->get_childCount(); ++i)
    {
        Transform* child = rect->GetChild(i);
        if (IsLiveRectTransform(child))
            change(static_cast<RectTransform*>(child));
    }
}
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform* rect, Vector2 screenPoint, Camera* camera)
{
    return INTERNAL_CALL_RectangleContainsScreenPoint(rect, &screenPoint, camera);
}

bool RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint(RectTransform* rect, Vector2* screenPoint,
                                                                      Camera* camera)
{
    return KS_INTERNAL_CALL("KestrumEngine.RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint("
                            "KestrumEngine.RectTransform,KestrumEngine.Vector2&,KestrumEngine.Camera)",
                            bool(RectTransform*, Vector2*, Camera*))(rect, screenPoint, camera);
}

bool RectTransformUtility::ScreenToWorldInRect(RectTransform* rect, Vector2 screenPoint, Camera* camera,
                                               Vector3& worldPoint)
{
    worldPoint = Vector3::get_zero();
    const Ray ray = ScreenPointToRay(camera, screenPoint);
    if (rect == nullptr)
        corvane::Raise(nullptr);
    const Plane plane(Vector3::Normalize(rect->get_rotation() * Vector3(0.0f, 0.0f, -1.0f)), rect->get_position());
    float distance = 0.0f;
    if (!plane.Raycast(ray, distance))
        return false;
    worldPoint = ray.m_Origin + ray.m_Direction * distance;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* camera,
                                                              Vector2& localPoint)
{
    localPoint = Vector2::get_zero();
    Vector3 world{};
    if (!ScreenToWorldInRect(rect, screenPoint, camera, world))
        return false;
    const Vector3 local = rect->InverseTransformPoint(world);
    localPoint = Vector2(local.x, local.y);
    return true;
}

Ray RectTransformUtility::ScreenPointToRay(Camera* camera, Vector2 screenPoint)
{
    if (KestrumEngine::Object::op_Implicit(camera))
        return camera->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f));
    return Ray(Vector3(screenPoint.x, screenPoint.y, kScreenSpaceRayOriginZ), Vector3::get_forward());
}

Vector2 RectTransformUtility::WorldToScreenPoint(Camera* camera, Vector3 worldPoint)
{
    if (!KestrumEngine::Object::op_Implicit(camera))
        return Vector2(worldPoint.x, worldPoint.y);
    const Vector3 screen = camera->WorldToScreenPoint(worldPoint);
    return Vector2(screen.x, screen.y);
}

void RectTransformUtility::MirrorLayoutOnAxis(RectTransform* rect, int32_t axis, bool keepPositioning, bool recursive)
{
    if (!KestrumEngine::Object::op_Implicit(rect))
        return;
    if (recursive)
        ForEachRectTransformChild(rect, [axis](RectTransform* child) { MirrorLayoutOnAxis(child, axis, false, true); });
    Vector2 pivot = rect->get_pivot();
    pivot.set_Item(axis, 1.0f - pivot.get_Item(axis));
    rect->set_pivot(pivot);
    if (keepPositioning)
        return;
    Vector2 position = rect->get_anchoredPosition();
    position.set_Item(axis, -position.get_Item(axis));
    rect->set_anchoredPosition(position);
    Vector2 anchorMin = rect->get_anchorMin();
    Vector2 anchorMax = rect->get_anchorMax();
    const float oldMin = anchorMin.get_Item(axis);
    anchorMin.set_Item(axis, 1.0f - anchorMax.get_Item(axis));
    anchorMax.set_Item(axis, 1.0f - oldMin);
    rect->set_anchorMin(anchorMin);
    rect->set_anchorMax(anchorMax);
}

void RectTransformUtility::SwapLayoutAxes(RectTransform* rect, bool keepPositioning, bool recursive)
{
    if (!KestrumEngine::Object::op_Implicit(rect))
        return;
    if (recursive)
        ForEachRectTransformChild(rect, [](RectTransform* child) { SwapLayoutAxes(child, false, true); });
    rect->set_pivot(Transposed(rect->get_pivot()));
    rect->set_sizeDelta(Transposed(rect->get_sizeDelta()));
    if (keepPositioning)
        return;
    rect->set_anchoredPosition(Transposed(rect->get_anchoredPosition()));
    rect->set_anchorMin(Transposed(rect->get_anchorMin()));
    rect->set_anchorMax(Transposed(rect->get_anchorMax()));
}

Vector2 RectTransformUtility::PixelAdjustPoint(Vector2 point, Transform* elementTransform, Canvas* canvas)
{
    Vector2 output = Vector2::get_zero();
    PixelAdjustPoint(point, elementTransform, canvas, output);
    return output;
}

void RectTransformUtility::PixelAdjustPoint(Vector2 point, Transform* elementTransform, Canvas* canvas, Vector2& output)
{
    INTERNAL_CALL_PixelAdjustPoint(&point, elementTransform, canvas, &output);
}

void RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint(Vector2* point, Transform* elementTransform, Canvas* canvas,
                                                          Vector2* output)
{
    KS_INTERNAL_CALL("KestrumEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint(KestrumEngine.Vector2&,"
                     "KestrumEngine.Transform,KestrumEngine.Canvas,KestrumEngine.Vector2&)",
                     void(Vector2*, Transform*, Canvas*, Vector2*))
    (point, elementTransform, canvas, output);
}

Rect RectTransformUtility::PixelAdjustRect(RectTransform* rect, Canvas* canvas)
{
    Rect output{};
    INTERNAL_CALL_PixelAdjustRect(rect, canvas, &output);
    return output;
}

void RectTransformUtility::INTERNAL_CALL_PixelAdjustRect(RectTransform* rect, Canvas* canvas, Rect* output)
{
    KS_INTERNAL_CALL("KestrumEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustRect(KestrumEngine.RectTransform,"
                     "KestrumEngine.Canvas,KestrumEngine.Rect&)",
                     void(RectTransform*, Canvas*, Rect*))
    (rect, canvas, output);
}
}

using KestrumEngine::RectTransformUtility;

CORVANE_DEFINE_CLASS(RectTransformUtility, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                     "RectTransformUtility", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_METHOD(RectangleContainsScreenPoint), CORVANE_METHOD(ScreenPointToRay),
                     CORVANE_METHOD(WorldToScreenPoint), CORVANE_METHOD(MirrorLayoutOnAxis),
                     CORVANE_METHOD(SwapLayoutAxes), CORVANE_METHOD(PixelAdjustRect))
