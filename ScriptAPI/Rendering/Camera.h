#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Matrix4x4.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/Component.h"

#include <cstdint>

namespace KestrumEngine
{
class RenderTexture;

// How transparent objects are ordered for this camera.
enum class TransparencySortMode : int32_t
{
    Default = 0,
    Perspective = 1,
    Orthographic = 2,
};
CORVANE_DECLARE_ENUM(TransparencySortMode)

// What the camera clears before it renders.
enum class CameraClearFlags : int32_t
{
    Skybox = 1,
    SolidColor = 2,
    Depth = 3,
    Nothing = 4,
};
CORVANE_DECLARE_ENUM(CameraClearFlags)

// Which depth textures the camera renders besides its image.
enum class DepthTextureMode : int32_t
{
    None = 0,
    Depth = 1,
    DepthNormals = 2,
};
CORVANE_DECLARE_ENUM(DepthTextureMode)

class Camera;

// A handler of the cameras' culling and rendering steps.
class CameraCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(CameraCallback, System::MulticastDelegate)
    void Invoke(Camera* camera);
};

// The twin of a camera: projection, viewport, conversions between world, viewport and screen
// space, the list of cameras, picking ray casts, and the handlers the engine calls around each
// camera's culling and rendering.
class Camera : public Behaviour
{
    CORVANE_CLASS(Camera, Behaviour)

    float get_fieldOfView();
    void set_fieldOfView(float value);
    float get_nearClipPlane();
    void set_nearClipPlane(float value);
    float get_farClipPlane();
    void set_farClipPlane(float value);
    float get_orthographicSize();
    void set_orthographicSize(float value);
    bool get_orthographic();
    void set_orthographic(bool value);
    TransparencySortMode get_transparencySortMode();
    void set_transparencySortMode(TransparencySortMode value);
    float get_depth();
    void set_depth(float value);
    float get_aspect();
    int32_t get_cullingMask();
    void set_cullingMask(int32_t value);
    int32_t get_eventMask();
    void set_eventMask(int32_t value);
    // Write only: the background colour cannot be read back.
    void set_backgroundColor(Color value) { INTERNAL_set_backgroundColor(&value); }
    void INTERNAL_set_backgroundColor(Color* value);
    Rect get_rect();
    void set_rect(Rect value) { INTERNAL_set_rect(&value); }
    void INTERNAL_get_rect(Rect* value);
    void INTERNAL_set_rect(Rect* value);
    Rect get_pixelRect();
    void INTERNAL_get_pixelRect(Rect* value);
    RenderTexture* get_targetTexture();
    Matrix4x4 get_worldToCameraMatrix();
    void INTERNAL_get_worldToCameraMatrix(Matrix4x4* value);
    Matrix4x4 get_projectionMatrix();
    void set_projectionMatrix(Matrix4x4 value) { INTERNAL_set_projectionMatrix(&value); }
    void INTERNAL_get_projectionMatrix(Matrix4x4* value);
    void INTERNAL_set_projectionMatrix(Matrix4x4* value);
    CameraClearFlags get_clearFlags();
    void set_clearFlags(CameraClearFlags value);
    DepthTextureMode get_depthTextureMode();
    void set_depthTextureMode(DepthTextureMode value);
    static Camera* get_main();
    static int32_t get_allCamerasCount();

    void ResetProjectionMatrix() { INTERNAL_CALL_ResetProjectionMatrix(this); }
    static void INTERNAL_CALL_ResetProjectionMatrix(Camera* self);
    Vector3 WorldToScreenPoint(Vector3 position);
    Vector3 WorldToViewportPoint(Vector3 position);
    Vector3 ViewportToWorldPoint(Vector3 position);
    Vector3 ScreenToWorldPoint(Vector3 position);
    Vector3 ScreenToViewportPoint(Vector3 position);
    static void INTERNAL_CALL_WorldToScreenPoint(Camera* self, Vector3* position, Vector3* result);
    static void INTERNAL_CALL_WorldToViewportPoint(Camera* self, Vector3* position, Vector3* result);
    static void INTERNAL_CALL_ViewportToWorldPoint(Camera* self, Vector3* position, Vector3* result);
    static void INTERNAL_CALL_ScreenToWorldPoint(Camera* self, Vector3* position, Vector3* result);
    static void INTERNAL_CALL_ScreenToViewportPoint(Camera* self, Vector3* position, Vector3* result);
    Ray ScreenPointToRay(Vector3 position);
    static void INTERNAL_CALL_ScreenPointToRay(Camera* self, Vector3* position, Ray* result);
    // Fills the array with every camera, nulls past them, and returns the count; an array shorter
    // than allCamerasCount raises the argument exception and is left as it was.
    static int32_t GetAllCameras(corvane::Array<Camera*>* cameras);

    // The first object the ray hits within the distance on the camera's own event layers, or
    // null; the layer mask is passed along but not used.
    GameObject* RaycastTry(Ray ray, float distance, int32_t layerMask);
    GameObject* RaycastTry2D(Ray ray, float distance, int32_t layerMask);
    static GameObject* INTERNAL_CALL_RaycastTry(Camera* self, Ray* ray, float distance, int32_t layerMask,
                                                int32_t queryTriggerInteraction);
    static GameObject* INTERNAL_CALL_RaycastTry2D(Camera* self, Ray* ray, float distance, int32_t layerMask);

    // Called by the engine by name for each camera; each runs its handlers, if any, in the order
    // they were combined.
    static void FireOnPreCull(Camera* camera);
    static void FireOnPreRender(Camera* camera);
    static void FireOnPostRender(Camera* camera);

    static inline CameraCallback* onPreCull = nullptr;
    static inline CameraCallback* onPreRender = nullptr;
    static inline CameraCallback* onPostRender = nullptr;
};
}
