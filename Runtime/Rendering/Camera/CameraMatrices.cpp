/*
 * Keeps a camera's view, projection and world-to-clip matrices and converts points between world,
 * screen, viewport and camera space with them. A setter or a moved transform only raises dirty
 * flags, and the getters rebuild on demand. A matrix is rebuilt from the transform or lens
 * settings only while its implicit flag is set, so one set explicitly stays until it is reset. The
 * world-to-clip matrix depends on both others, so whatever changes either must also raise its
 * flag. The point conversions combine these matrices with the pixel rectangle of the camera's
 * current output.
 */
#include "Runtime/Rendering/Camera/Camera.h"

#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Rendering/Textures/Texture.h"
#include "Runtime/Settings/ScreenManager.h"

#include <cmath>

namespace
{
// Smallest homogeneous w that ViewportToCameraPoint still divides by.
constexpr float kViewportToCameraEpsilon = 0.0000001f;
// How far beyond the near plane ScreenPointToRay takes its second point; only the direction
// depends on it, since the result is normalized.
constexpr float kRayLength = 1000.0f;

// View space looks down negative z while the transform's forward is positive z, so the view matrix
// negates z after the transform.
Matrix4x4f FlipZ()
{
    Matrix4x4f flip;
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    return flip;
}

Vector3f MatrixColumn(const Matrix4x4f& m, int column)
{
    return Vector3f(m.Get(0, column), m.Get(1, column), m.Get(2, column));
}

// Adds (sign 1) or subtracts (sign -1) the depth row to or from the w row of the projection. The
// result is the unnormalized normal of the near or far plane, and its length scales the plane's
// offset back to a distance.
Vector3f ReadBackPlaneDistance(const Matrix4x4f& m, float sign)
{
    return Vector3f(m[3] + sign * m[2], m[7] + sign * m[6], m[11] + sign * m[10]);
}
}

void Camera::OnTransformChanged()
{
    m_WorldToCameraDirty = true;
    m_WorldToClipDirty = true;
}

Vector3f Camera::GetPosition() const
{
    Kestrum::GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
}

const Matrix4x4f& Camera::GetWorldToCameraMatrix()
{
    // An explicit matrix never enters this branch, even if the transform moved and raised the
    // dirty flag.
    if (m_WorldToCameraDirty && m_ImplicitWorldToCamera)
    {
        m_WorldToCameraMatrix = BuildImplicitWorldToCamera();
        m_WorldToCameraDirty = false;
    }
    return m_WorldToCameraMatrix;
}

Matrix4x4f Camera::BuildImplicitWorldToCamera() const
{
    Kestrum::GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    Matrix4x4f worldToLocal;
    // The no-scale variant keeps the object's scale out of the view. Without a transform the view
    // is the z flip alone.
    if (transform != nullptr)
        worldToLocal = transform->GetWorldToLocalMatrixNoScale();
    else
        worldToLocal.SetIdentity();
    Matrix4x4f view;
    MultiplyMatrices4x4(FlipZ(), worldToLocal, view);
    return view;
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4f& matrix)
{
    m_WorldToCameraMatrix = matrix;
    m_ImplicitWorldToCamera = false;
    // The combined matrix has its own cache, so it would keep the old view without this.
    m_WorldToClipDirty = true;
}

void Camera::BuildImplicitProjection(Matrix4x4f& out, float nearPlane)
{
    if (m_Orthographic)
    {
        const float size = m_OrthographicSize;
        out.SetOrtho(-size * m_Aspect, size * m_Aspect, -size, size, nearPlane, m_FarClip);
    }
    else
    {
        out.SetPerspective(GetFieldOfView(), GetAspect(), nearPlane, m_FarClip);
    }
}

const Matrix4x4f& Camera::GetProjectionMatrix()
{
    if (m_ProjectionDirty && m_ImplicitProjection)
    {
        BuildImplicitProjection(m_ProjectionMatrix, m_NearClip);
        m_ProjectionDirty = false;
    }
    return m_ProjectionMatrix;
}

// Elements 2 and 6 tilt the near plane when they are non-zero. Such an oblique matrix is used for
// projecting, but the non-oblique matrix keeps its earlier value and implicit flag, so
// CalculateProjectionMatrixForNear still works from an untilted frustum.
void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_ProjectionMatrix = matrix;
    m_ImplicitProjection = false;
    m_WorldToClipDirty = true;
    if (matrix[2] == 0.0f && matrix[6] == 0.0f)
    {
        m_NonObliqueProjectionMatrix = matrix;
        m_ImplicitNonObliqueProjection = false;
    }
}

void Camera::ResetProjectionMatrix()
{
    m_ImplicitProjection = true;
    m_ImplicitNonObliqueProjection = true;
    m_ProjectionDirty = true;
    m_WorldToClipDirty = true;
    m_NonObliqueProjectionDirty = true;
}

bool Camera::HasObliqueProjection()
{
    const Matrix4x4f& projection = GetProjectionMatrix();
    return projection[2] != 0.0f || projection[6] != 0.0f;
}

const Matrix4x4f& Camera::GetWorldToClipMatrix()
{
    if (m_WorldToClipDirty)
    {
        // Projection times view: a point goes through the view matrix first. Both getters refresh
        // their own caches before the product is taken.
        MultiplyMatrices4x4(GetProjectionMatrix(), GetWorldToCameraMatrix(), m_WorldToClipMatrix);
        m_WorldToClipDirty = false;
    }
    return m_WorldToClipMatrix;
}

Matrix4x4f Camera::GetCameraToWorldMatrix()
{
    Matrix4x4f inverse;
    // A full inverse, because an explicitly set view matrix need not be a plain rotation and
    // translation. It is computed anew on each call.
    Matrix4x4f::Invert_Full(GetWorldToCameraMatrix(), inverse);
    return inverse;
}

float Camera::GetProjectionNear()
{
    if (m_ImplicitProjection)
        return m_NearClip;
    const Matrix4x4f& m = GetProjectionMatrix();
    // The plane formula is used only when these off-axis terms are zero; a sheared or off-centre
    // matrix answers with the clip setting instead.
    if (m[1] != 0.0f || m[2] != 0.0f || m[4] != 0.0f || m[6] != 0.0f || m[8] != 0.0f || m[9] != 0.0f)
        return m_NearClip;
    // With m[10] = -2, m[11] = -1, m[14] = -3 and m[15] = 0 the normal is (0, 0, -3), so the near
    // distance is 3 / 3 = 1.
    return -(m[15] + m[14]) / Magnitude(ReadBackPlaneDistance(m, 1.0f));
}

float Camera::GetProjectionFar()
{
    if (m_ImplicitProjection)
        return m_FarClip;
    const Matrix4x4f& m = GetProjectionMatrix();
    if (m[1] != 0.0f || m[2] != 0.0f || m[4] != 0.0f || m[6] != 0.0f || m[8] != 0.0f || m[9] != 0.0f)
        return m_FarClip;
    // The same matrix gives the normal (0, 0, 1) here, so the far distance is 3 / 1 = 3.
    return (m[15] - m[14]) / Magnitude(ReadBackPlaneDistance(m, -1.0f));
}

void Camera::CalculateProjectionMatrixForNear(Matrix4x4f& out, float nearPlane)
{
    if (m_ImplicitNonObliqueProjection)
    {
        if (m_NonObliqueProjectionDirty)
        {
            BuildImplicitProjection(m_NonObliqueProjectionMatrix, m_NearClip);
            m_NonObliqueProjectionDirty = false;
        }
        // While the frustum is implicit the lens settings give the result directly; the cached
        // matrix above keeps the camera's own near plane.
        BuildImplicitProjection(out, nearPlane);
        return;
    }
    // Rebuild the frustum of the stored matrix at the camera's near plane, then move its near plane.
    const Matrix4x4f& n = m_NonObliqueProjectionMatrix;
    // Divided by below, so the near clip must not be zero.
    const float cameraNear = m_NearClip;
    const float x0 = 2.0f * cameraNear / n[0];
    const float y0 = 2.0f * cameraNear / n[5];
    // The share of the width right of the axis. With near 1, n[0] = 1 and n[8] = 0.5, x0 is 2 and
    // halfX 0.75, so the edges lie at 1.5 and -0.5.
    const float halfX = (n[8] + 1.0f) * 0.5f;
    const float halfY = (n[9] + 1.0f) * 0.5f;
    // Edges grow in proportion to the distance: moving the near plane from 1 to 2 turns 1.5 and
    // -0.5 into 3 and -1, which leaves the viewing angles unchanged.
    const float scale = nearPlane / cameraNear;
    const float right = x0 * halfX * scale;
    const float left = static_cast<float>(x0 * (static_cast<double>(halfX) - 1.0)) * scale;
    const float top = y0 * halfY * scale;
    const float bottom = static_cast<float>(y0 * (static_cast<double>(halfY) - 1.0)) * scale;
    out.SetFrustum(left, right, top, bottom, nearPlane, m_FarClip);
}

void Camera::CalculateProjectionMatrix(Matrix4x4f& out, float nearPlane, float farPlane, float fov, float aspect) const
{
    if (m_Orthographic)
    {
        const float size = m_OrthographicSize;
        out.SetOrtho(-size * m_Aspect, size * m_Aspect, -size, size, nearPlane, farPlane);
    }
    else
    {
        out.SetPerspective(fov, aspect, nearPlane, farPlane);
    }
}

CameraRenderState Camera::GetRenderState()
{
    return CameraRenderState{GetWorldToCameraMatrix(), GetProjectionMatrix(), GetPosition()};
}

CameraMatricesState Camera::GetMatricesState() const
{
    return CameraMatricesState{m_WorldToCameraMatrix,   m_ProjectionMatrix,   m_NonObliqueProjectionMatrix,
                               m_ImplicitWorldToCamera, m_ImplicitProjection, m_ImplicitNonObliqueProjection};
}

void Camera::SetMatricesState(const CameraMatricesState& state)
{
    m_WorldToCameraMatrix = state.worldToCamera;
    m_ProjectionMatrix = state.projection;
    m_NonObliqueProjectionMatrix = state.nonObliqueProjection;
    m_ImplicitWorldToCamera = state.implicitWorldToCamera;
    m_ImplicitProjection = state.implicitProjection;
    m_ImplicitNonObliqueProjection = state.implicitNonObliqueProjection;
    // Everything is marked dirty, so implicit matrices are recomputed from today's transform and
    // settings, while explicit ones keep the restored values.
    m_WorldToCameraDirty = true;
    m_ProjectionDirty = true;
    m_WorldToClipDirty = true;
    m_NonObliqueProjectionDirty = true;
}

Rectf Camera::GetPixelRect() const
{
    // The size comes from the target texture, else the first colour buffer, else the screen; with
    // none of them it stays zero.
    float width = 0.0f;
    float height = 0.0f;
    if (const Texture* texture = GetTargetTexture())
    {
        width = static_cast<float>(texture->GetDataWidth());
        height = static_cast<float>(texture->GetDataHeight());
    }
    else if (const RenderSurfaceBase* color = m_TargetColorBuffers[0])
    {
        width = static_cast<float>(color->width);
        height = static_cast<float>(color->height);
    }
    else if (const ScreenManager* screen = GetScreenManager())
    {
        // Other displays are not driven on this host: every camera draws to the one screen.
        width = static_cast<float>(screen->GetWidth());
        height = static_cast<float>(screen->GetHeight());
    }
    // The normalized rectangle is scaled to pixels and cut to the target: x = 0.5 and width = 0.5
    // on a 1920 wide screen give x = 960 and width = 960.
    const Rectf& v = m_NormalizedViewPortRect;
    return ClipRect(Rectf(v.x * width, v.y * height, v.width * width, v.height * height),
                    Rectf(0.0f, 0.0f, width, height));
}

RectInt Camera::GetScreenViewportRect() const
{
    return RoundRectToPixels(GetPixelRect());
}

Vector3f Camera::WorldToScreenPoint(const Vector3f& point, bool* succeeded)
{
    Vector3f out;
    const bool ok = ProjectPoint(point, GetCameraToWorldMatrix(), GetWorldToClipMatrix(), GetScreenViewportRect(), out);
    if (succeeded != nullptr)
        *succeeded = ok;
    return out;
}

Vector3f Camera::ScreenToViewportPoint(const Vector3f& point) const
{
    const Rectf r = GetPixelRect();
    // With x = 960 and width = 960, pixel 1440 becomes 0.5. The rectangle must not be empty, as
    // its size is the divisor; z passes through unchanged.
    return Vector3f((point.x - r.x) / r.width, (point.y - r.y) / r.height, point.z);
}

Vector3f Camera::WorldToViewportPoint(const Vector3f& point)
{
    return ScreenToViewportPoint(WorldToScreenPoint(point));
}

Vector3f Camera::ScreenToWorldPoint(const Vector3f& point, bool* succeeded)
{
    Matrix4x4f clipToWorld;
    Matrix4x4f::Invert_Full(GetWorldToClipMatrix(), clipToWorld);
    Vector3f out;
    const bool ok = UnprojectPoint(point, GetCameraToWorldMatrix(), clipToWorld, GetScreenViewportRect(), out);
    if (succeeded != nullptr)
        *succeeded = ok;
    return out;
}

Vector3f Camera::ViewportToWorldPoint(const Vector3f& point)
{
    const Rectf r = GetPixelRect();
    return ScreenToWorldPoint(Vector3f(r.x + point.x * r.width, r.y + point.y * r.height, point.z));
}

CameraRay Camera::ScreenPointToRay(float x, float y)
{
    bool nearOk = false;
    const Vector3f origin = ScreenToWorldPoint(Vector3f(x, y, m_NearClip), &nearOk);
    if (m_Orthographic)
    {
        if (!nearOk)
            return CameraRay{GetPosition(), Vector3f(0, 0, 1)};
        // Orthographic rays are parallel, so the direction is the camera's forward axis: the
        // negated z column, because view space looks down negative z.
        return CameraRay{origin, Normalize(-MatrixColumn(GetCameraToWorldMatrix(), 2))};
    }
    bool farOk = false;
    const Vector3f farPoint = ScreenToWorldPoint(Vector3f(x, y, m_NearClip + kRayLength), &farOk);
    // If either point cannot be unprojected, the ray starts at the camera and points along world
    // z.
    if (!nearOk || !farOk)
        return CameraRay{GetPosition(), Vector3f(0, 0, 1)};
    return CameraRay{origin, Normalize(farPoint - origin)};
}

Vector3f Camera::ViewportToCameraPoint(const Vector3f& point)
{
    Matrix4x4f inverse;
    Matrix4x4f::Invert_Full(GetProjectionMatrix(), inverse);
    const float nx = 2.0f * point.x - 1.0f;
    const float ny = 2.0f * point.y - 1.0f;
    const float nz = 2.0f * (point.z - m_NearClip) / m_FarClip - 1.0f;
    const Matrix4x4f& m = inverse;
    const float w = m[3] * nx + m[7] * ny + m[11] * nz + m[15];
    // Dividing by a w this close to zero would blow up, so the point falls back to the view axis
    // at the requested depth.
    if (std::fabs(w) <= kViewportToCameraEpsilon)
        return Vector3f(0, 0, point.z);
    return Vector3f((m[0] * nx + m[4] * ny + m[8] * nz + m[12]) / w, (m[1] * nx + m[5] * ny + m[9] * nz + m[13]) / w,
                    point.z);
}

float Camera::GetFarPlaneWorldWidth()
{
    const Rectf r = GetPixelRect();
    // Both corners share the same y and lie at far-clip depth, so their distance is the width
    // alone.
    const Vector3f left = ScreenToWorldPoint(Vector3f(r.x, r.y, m_FarClip));
    const Vector3f right = ScreenToWorldPoint(Vector3f(r.x + r.width, r.y, m_FarClip));
    return Magnitude(right - left);
}
