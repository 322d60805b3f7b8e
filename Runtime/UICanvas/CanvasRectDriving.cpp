/*
 * Sizes, scales and places the rect transform of root canvases that follow the screen or a camera,
 * then goes down into the nested canvases. The wanted size comes from the screen manager in
 * overlay mode and from the resolved camera otherwise. Setters are called just for values that
 * differ from the stored ones, so a canvas already in place is left untouched. In camera mode the
 * pose is a separate step, which the caller can leave out while size and scale are still updated.
 */
#include "Runtime/CoreServices/Math/Matrix3x3.h"
#include "Runtime/CoreServices/Math/Rotations.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/UICanvas/Canvas.h"
#include "Runtime/UICanvas/CanvasCameraServices.h"

#include <algorithm>
#include <cmath>

namespace
{
using UI::RectTransform;

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

// Differs by at least max(0.000001 x the larger magnitude, 0.00008) in a component.
bool DiffersNoticeably(float a, float b)
{
    // The relative term takes over above a magnitude of 80: at 1920 the tolerance is 0.00192, near
    // zero it is 0.00008. A NaN on either side compares as not different.
    return std::fabs(a - b) >= std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), 0.00008f);
}

void AssignIfNoticeable(RectTransform& rect, const Vector2f& stored, const Vector2f& wanted,
                        void (RectTransform::*setter)(const Vector2f&))
{
    if (DiffersNoticeably(stored.x, wanted.x) || DiffersNoticeably(stored.y, wanted.y))
        (rect.*setter)(wanted);
}

Vector3f RotateByQuaternion(const Quaternionf& q, const Vector3f& v)
{
    Matrix3x3f m;
    QuaternionToMatrix(q, m);
    return Vector3f(m.Get(0, 0) * v.x + m.Get(0, 1) * v.y + m.Get(0, 2) * v.z,
                    m.Get(1, 0) * v.x + m.Get(1, 1) * v.y + m.Get(1, 2) * v.z,
                    m.Get(2, 0) * v.x + m.Get(2, 1) * v.y + m.Get(2, 2) * v.z);
}
}

namespace UI
{
void Canvas::DriveRectTransform(bool placeCamera)
{
    const CanvasRenderMode mode = GetRenderMode();
    Kestrum::GameObject* gameObject = GetGameObjectPtr();
    RectTransform* rect = gameObject != nullptr ? gameObject->QueryComponent<RectTransform>() : nullptr;
    // World-space canvases and canvases with a parent keep the rect they were given.
    if (mode != kWorldSpace && m_Parent == nullptr && rect != nullptr)
    {
        AssignIfNoticeable(*rect, rect->GetAnchorMin(), Vector2f(0, 0), &RectTransform::SetAnchorMin);
        AssignIfNoticeable(*rect, rect->GetAnchorMax(), Vector2f(0, 0), &RectTransform::SetAnchorMax);
        AssignIfNoticeable(*rect, rect->GetPivot(), Vector2f(0.5f, 0.5f), &RectTransform::SetPivot);
        float width = 0.0f;
        float height = 0.0f;
        Vector3f scale(m_ScaleFactor, m_ScaleFactor, 1.0f);
        if (mode == kScreenSpaceOverlay)
        {
            if (ScreenManager* screen = GetScreenManager())
            {
                width = float(screen->GetWidth());
                height = float(screen->GetHeight());
            }
        }
        else
        {
            CanvasCameraInfo camera;
            ResolveCanvasCamera(m_Camera.GetInstanceID(), camera);
            width = camera.pixelRect.width;
            height = camera.pixelRect.height;
            // World height visible at the canvas plane. Orthographic size 5 gives 10 units; a 60
            // degree view at plane distance 100 gives 2 x 100 x tan(30), about 115.5 units.
            const float span = camera.orthographic
                                   ? 2.0f * camera.orthographicSize
                                   : 2.0f * m_PlaneDistance * std::tan(camera.fieldOfView * 0.5f * kDegreesToRadians);
            // World units per pixel: 10 units over 1080 pixels is about 0.00926. A zero or NaN
            // height would spoil the scale, so it counts as one unit per pixel.
            const float perPixel = (height == 0.0f || std::isnan(height)) ? 1.0f : span / height;
            const float c = perPixel * m_ScaleFactor;
            scale = Vector3f(c, c, c);
        }
        // Dividing by the scale factor cancels the scale set below: 1920 pixels at factor 2 give a
        // width of 960, which covers 1920 again once scaled.
        const Vector2f sizeDelta(width / m_ScaleFactor, height / m_ScaleFactor);
        if (!(rect->GetSizeDelta() == sizeDelta))
            rect->SetSizeDelta(sizeDelta);
        if (!(rect->GetLocalScale() == scale))
            rect->SetLocalScale(scale);
        if (mode == kScreenSpaceOverlay)
        {
            // Anchors at the lower left corner and a centred pivot make half the screen size the
            // centre position.
            AssignIfNoticeable(*rect, rect->GetAnchoredPosition(), Vector2f(width * 0.5f, height * 0.5f),
                               &RectTransform::SetAnchoredPosition);
            const Quaternionf& rotation = rect->GetLocalRotation();
            if (!(rotation.x == 0 && rotation.y == 0 && rotation.z == 0 && rotation.w == 1))
                rect->SetLocalRotation(Quaternionf::Identity());
        }
        else if (placeCamera)
            PlaceInFrontOfCamera();
    }
    // A nested canvas that has a parent skips the block above, so the call just carries on down
    // the tree.
    for (Canvas* nested : m_Nested)
        nested->DriveRectTransform(true);
}

void Canvas::PlaceInFrontOfCamera()
{
    CanvasCameraInfo camera;
    if (GetRenderMode() != kScreenSpaceCamera || m_Parent != nullptr ||
        !ResolveCanvasCamera(m_Camera.GetInstanceID(), camera) || camera.transform == nullptr)
        return;
    Transform* own = GetCanvasTransform();
    // A camera below the canvas would move along with it, and each placement would push both
    // further away.
    if (own == nullptr || camera.transform->IsChildOf(own))
        return;
    const Quaternionf rotation = camera.transform->GetRotation();
    // The offset runs along the camera's own z axis, so it is turned into world space before it is
    // added.
    const Vector3f position =
        camera.transform->GetPosition() + RotateByQuaternion(rotation, Vector3f(0, 0, m_PlaneDistance));
    if (!(own->GetPosition() == position))
        own->SetPosition(position);
    const Quaternionf current = own->GetRotation();
    if (!(current.x == rotation.x && current.y == rotation.y && current.z == rotation.z && current.w == rotation.w))
        own->SetRotation(rotation);
}
}
