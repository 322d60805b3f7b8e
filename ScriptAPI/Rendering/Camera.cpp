/*
 * Implements the script-side camera as a thin layer over the engine: the properties and
 * conversions name a native by its signature text and call it at once, and no camera setting is
 * cached here. Scalars, enums and object pointers travel by value, while rectangles, matrices,
 * vectors and rays go by address, so a public getter or conversion keeps a local, has an INTERNAL_
 * method fill it and returns it. Control runs the other way around culling and rendering, where
 * the engine calls the FireOn methods and they run the handlers held in static fields. The closing
 * definitions describe the types to the script runtime.
 */
#include "ScriptAPI/Rendering/Camera.h"

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Textures/RenderTexture.h"

// Every native of this class is qualified by the class name.
#define KS_CAMERA_CALL(memberAndParameters, ...)                                                                       \
    KS_INTERNAL_CALL("KestrumEngine.Camera::" memberAndParameters, __VA_ARGS__)

namespace KestrumEngine
{
namespace
{
// Picking rays hit trigger colliders as the physics settings say.
constexpr int32_t kQueryTriggerUseGlobal = 0;

// Takes the handlers by value, so a handler that reassigns the static field while running does not
// change which delegate this call invokes. A field nobody has set is null and the event is then
// skipped.
void Fire(CameraCallback* handlers, Camera* camera)
{
    if (handlers != nullptr)
        handlers->Invoke(camera);
}
}

void CameraCallback::Invoke(Camera* camera)
{
    // One slot per parameter of the delegate's signature. The slot holds the camera pointer
    // itself, not the address of the local variable.
    void* arguments[] = {camera};
    // The base class must be named: this class's own Invoke hides the inherited one, and it takes
    // a Camera, not an argument array.
    MulticastDelegate::Invoke(arguments);
}

float Camera::get_fieldOfView()
{
    // The macro yields a function of the given type, which the second pair of parentheses calls.
    // The text lists only the script parameters, while the C++ type also has the camera in front,
    // so an instance getter has empty parentheses in one and Camera* in the other. The two are
    // written by hand and must change together.
    return KS_CAMERA_CALL("get_fieldOfView()", float(Camera*))(this);
}

void Camera::set_fieldOfView(float value)
{
    // The value goes to the engine as given; neither this setter nor the other scalar setters
    // below check or clamp it. System.Single in the text is the runtime's name for float.
    KS_CAMERA_CALL("set_fieldOfView(System.Single)", void(Camera*, float))(this, value);
}

float Camera::get_nearClipPlane()
{
    return KS_CAMERA_CALL("get_nearClipPlane()", float(Camera*))(this);
}

void Camera::set_nearClipPlane(float value)
{
    KS_CAMERA_CALL("set_nearClipPlane(System.Single)", void(Camera*, float))(this, value);
}

float Camera::get_farClipPlane()
{
    return KS_CAMERA_CALL("get_farClipPlane()", float(Camera*))(this);
}

void Camera::set_farClipPlane(float value)
{
    KS_CAMERA_CALL("set_farClipPlane(System.Single)", void(Camera*, float))(this, value);
}

float Camera::get_orthographicSize()
{
    return KS_CAMERA_CALL("get_orthographicSize()", float(Camera*))(this);
}

void Camera::set_orthographicSize(float value)
{
    KS_CAMERA_CALL("set_orthographicSize(System.Single)", void(Camera*, float))(this, value);
}

bool Camera::get_orthographic()
{
    // System.Boolean in the setter's text corresponds to C++ bool here, so the function type must
    // keep bool and not a wider integer.
    return KS_CAMERA_CALL("get_orthographic()", bool(Camera*))(this);
}

void Camera::set_orthographic(bool value)
{
    KS_CAMERA_CALL("set_orthographic(System.Boolean)", void(Camera*, bool))(this, value);
}

TransparencySortMode Camera::get_transparencySortMode()
{
    return KS_CAMERA_CALL("get_transparencySortMode()", TransparencySortMode(Camera*))(this);
}

void Camera::set_transparencySortMode(TransparencySortMode value)
{
    // The text names the script enum, while the C++ side passes the enum class, whose underlying
    // type is int32_t. Changing that underlying type in the header would change what is passed to
    // the native.
    KS_CAMERA_CALL("set_transparencySortMode(KestrumEngine.TransparencySortMode)", void(Camera*, TransparencySortMode))
    (this, value);
}

float Camera::get_depth()
{
    return KS_CAMERA_CALL("get_depth()", float(Camera*))(this);
}

void Camera::set_depth(float value)
{
    KS_CAMERA_CALL("set_depth(System.Single)", void(Camera*, float))(this, value);
}

// Readable only: this class has no setter for the aspect ratio.
float Camera::get_aspect()
{
    return KS_CAMERA_CALL("get_aspect()", float(Camera*))(this);
}

int32_t Camera::get_cullingMask()
{
    return KS_CAMERA_CALL("get_cullingMask()", int32_t(Camera*))(this);
}

void Camera::set_cullingMask(int32_t value)
{
    // The mask crosses as a plain signed 32-bit number, so a mask with all bits set is -1.
    KS_CAMERA_CALL("set_cullingMask(System.Int32)", void(Camera*, int32_t))(this, value);
}

int32_t Camera::get_eventMask()
{
    return KS_CAMERA_CALL("get_eventMask()", int32_t(Camera*))(this);
}

void Camera::set_eventMask(int32_t value)
{
    KS_CAMERA_CALL("set_eventMask(System.Int32)", void(Camera*, int32_t))(this, value);
}

// The ampersand in the text marks a by-reference parameter, which is a pointer in C++. The
// header's set_backgroundColor passes the address of its own parameter, so the pointer is good
// only until this call returns.
void Camera::INTERNAL_set_backgroundColor(Color* value)
{
    KS_CAMERA_CALL("INTERNAL_set_backgroundColor(KestrumEngine.Color&)", void(Camera*, Color*))(this, value);
}

Rect Camera::get_rect()
{
    // The braces give the rectangle a defined value before the native writes to it, so the return
    // never depends on leftover stack contents. The matrix and vector getters below start the same
    // way.
    Rect rect{};
    INTERNAL_get_rect(&rect);
    return rect;
}

void Camera::INTERNAL_get_rect(Rect* value)
{
    KS_CAMERA_CALL("INTERNAL_get_rect(KestrumEngine.Rect&)", void(Camera*, Rect*))(this, value);
}

// Reached through the inline set_rect in the header, which supplies the address of its by-value
// copy; the caller's own rectangle is never exposed to the engine.
void Camera::INTERNAL_set_rect(Rect* value)
{
    KS_CAMERA_CALL("INTERNAL_set_rect(KestrumEngine.Rect&)", void(Camera*, Rect*))(this, value);
}

// Unlike get_rect, this has no setter beside it, so the pixel rectangle can only be read through
// this class.
Rect Camera::get_pixelRect()
{
    Rect rect{};
    INTERNAL_get_pixelRect(&rect);
    return rect;
}

void Camera::INTERNAL_get_pixelRect(Rect* value)
{
    KS_CAMERA_CALL("INTERNAL_get_pixelRect(KestrumEngine.Rect&)", void(Camera*, Rect*))(this, value);
}

RenderTexture* Camera::get_targetTexture()
{
    return KS_CAMERA_CALL("get_targetTexture()", RenderTexture * (Camera*))(this);
}

// The returned matrix is a copy: changing it does not affect the camera, and there is no setter to
// hand it back. The projection matrix below does have one.
Matrix4x4 Camera::get_worldToCameraMatrix()
{
    Matrix4x4 matrix{};
    INTERNAL_get_worldToCameraMatrix(&matrix);
    return matrix;
}

void Camera::INTERNAL_get_worldToCameraMatrix(Matrix4x4* value)
{
    KS_CAMERA_CALL("INTERNAL_get_worldToCameraMatrix(KestrumEngine.Matrix4x4&)", void(Camera*, Matrix4x4*))
    (this, value);
}

Matrix4x4 Camera::get_projectionMatrix()
{
    Matrix4x4 matrix{};
    INTERNAL_get_projectionMatrix(&matrix);
    return matrix;
}

void Camera::INTERNAL_get_projectionMatrix(Matrix4x4* value)
{
    KS_CAMERA_CALL("INTERNAL_get_projectionMatrix(KestrumEngine.Matrix4x4&)", void(Camera*, Matrix4x4*))(this, value);
}

// Replaces the projection matrix with the caller's values as they stand, with no check here.
// ResetProjectionMatrix is the separate call for undoing an override.
void Camera::INTERNAL_set_projectionMatrix(Matrix4x4* value)
{
    KS_CAMERA_CALL("INTERNAL_set_projectionMatrix(KestrumEngine.Matrix4x4&)", void(Camera*, Matrix4x4*))(this, value);
}

CameraClearFlags Camera::get_clearFlags()
{
    return KS_CAMERA_CALL("get_clearFlags()", CameraClearFlags(Camera*))(this);
}

void Camera::set_clearFlags(CameraClearFlags value)
{
    KS_CAMERA_CALL("set_clearFlags(KestrumEngine.CameraClearFlags)", void(Camera*, CameraClearFlags))(this, value);
}

DepthTextureMode Camera::get_depthTextureMode()
{
    return KS_CAMERA_CALL("get_depthTextureMode()", DepthTextureMode(Camera*))(this);
}

void Camera::set_depthTextureMode(DepthTextureMode value)
{
    KS_CAMERA_CALL("set_depthTextureMode(KestrumEngine.DepthTextureMode)", void(Camera*, DepthTextureMode))
    (this, value);
}

// A static native has no camera in front, so both the parameter list and the final call are empty.
// The same holds for the camera count below.
Camera* Camera::get_main()
{
    return KS_CAMERA_CALL("get_main()", Camera * ())();
}

// Read this before GetAllCameras to size the array it fills.
int32_t Camera::get_allCamerasCount()
{
    return KS_CAMERA_CALL("get_allCamerasCount()", int32_t())();
}

// The INTERNAL_CALL_ natives are static and take the camera as an explicit first argument, so here
// the text does name KestrumEngine.Camera, unlike the instance natives above.
void Camera::INTERNAL_CALL_ResetProjectionMatrix(Camera* self)
{
    KS_CAMERA_CALL("INTERNAL_CALL_ResetProjectionMatrix(KestrumEngine.Camera)", void(Camera*))(self);
}

Vector3 Camera::WorldToScreenPoint(Vector3 position)
{
    Vector3 result{};
    // The parameter is already this method's own copy, so its address can be passed without the
    // native reaching the caller's vector. Input and output are separate variables, so writing the
    // result cannot disturb the position while it is being read. The four conversions below follow
    // the same pattern.
    INTERNAL_CALL_WorldToScreenPoint(this, &position, &result);
    return result;
}

Vector3 Camera::WorldToViewportPoint(Vector3 position)
{
    Vector3 result{};
    INTERNAL_CALL_WorldToViewportPoint(this, &position, &result);
    return result;
}

Vector3 Camera::ViewportToWorldPoint(Vector3 position)
{
    Vector3 result{};
    INTERNAL_CALL_ViewportToWorldPoint(this, &position, &result);
    return result;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 position)
{
    Vector3 result{};
    INTERNAL_CALL_ScreenToWorldPoint(this, &position, &result);
    return result;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 position)
{
    Vector3 result{};
    INTERNAL_CALL_ScreenToViewportPoint(this, &position, &result);
    return result;
}

// The point conversions share one parameter shape.
using PointConversion = void(Camera*, Vector3*, Vector3*);

void Camera::INTERNAL_CALL_WorldToScreenPoint(Camera* self, Vector3* position, Vector3* result)
{
    // The adjacent string literals join into one signature, so no space may slip in at the break.
    // Since the five conversions share a function type, the name in this text is all that tells
    // them apart: a wrong one would still compile and convert between the wrong spaces.
    KS_CAMERA_CALL("INTERNAL_CALL_WorldToScreenPoint(KestrumEngine.Camera,KestrumEngine.Vector3&,"
                   "KestrumEngine.Vector3&)",
                   PointConversion)
    (self, position, result);
}

void Camera::INTERNAL_CALL_WorldToViewportPoint(Camera* self, Vector3* position, Vector3* result)
{
    KS_CAMERA_CALL("INTERNAL_CALL_WorldToViewportPoint(KestrumEngine.Camera,KestrumEngine.Vector3&,"
                   "KestrumEngine.Vector3&)",
                   PointConversion)
    (self, position, result);
}

void Camera::INTERNAL_CALL_ViewportToWorldPoint(Camera* self, Vector3* position, Vector3* result)
{
    KS_CAMERA_CALL("INTERNAL_CALL_ViewportToWorldPoint(KestrumEngine.Camera,KestrumEngine.Vector3&,"
                   "KestrumEngine.Vector3&)",
                   PointConversion)
    (self, position, result);
}

void Camera::INTERNAL_CALL_ScreenToWorldPoint(Camera* self, Vector3* position, Vector3* result)
{
    KS_CAMERA_CALL("INTERNAL_CALL_ScreenToWorldPoint(KestrumEngine.Camera,KestrumEngine.Vector3&,"
                   "KestrumEngine.Vector3&)",
                   PointConversion)
    (self, position, result);
}

void Camera::INTERNAL_CALL_ScreenToViewportPoint(Camera* self, Vector3* position, Vector3* result)
{
    KS_CAMERA_CALL("INTERNAL_CALL_ScreenToViewportPoint(KestrumEngine.Camera,KestrumEngine.Vector3&,"
                   "KestrumEngine.Vector3&)",
                   PointConversion)
    (self, position, result);
}

// Follows the point conversions but receives an entire ray, so its native needs its own function
// type instead of PointConversion.
Ray Camera::ScreenPointToRay(Vector3 position)
{
    Ray ray{};
    INTERNAL_CALL_ScreenPointToRay(this, &position, &ray);
    return ray;
}

void Camera::INTERNAL_CALL_ScreenPointToRay(Camera* self, Vector3* position, Ray* result)
{
    KS_CAMERA_CALL("INTERNAL_CALL_ScreenPointToRay(KestrumEngine.Camera,KestrumEngine.Vector3&,KestrumEngine.Ray&)",
                   void(Camera*, Vector3*, Ray*))
    (self, position, result);
}

// The array is handed over untouched, and the native fills it in place. The returned count, not
// the array's length, tells how many leading entries hold cameras.
int32_t Camera::GetAllCameras(corvane::Array<Camera*>* cameras)
{
    return KS_CAMERA_CALL("GetAllCameras(KestrumEngine.Camera[])", int32_t(corvane::Array<Camera*>*))(cameras);
}

GameObject* Camera::RaycastTry(Ray ray, float distance, int32_t layerMask)
{
    // Supplies the trigger setting that callers of RaycastTry cannot choose. The ray is passed as
    // the address of the by-value parameter, which lives until the native returns.
    return INTERNAL_CALL_RaycastTry(this, &ray, distance, layerMask, kQueryTriggerUseGlobal);
}

GameObject* Camera::RaycastTry2D(Ray ray, float distance, int32_t layerMask)
{
    // The 2D native has no trigger parameter, so the constant used by the 3D version has no place
    // here.
    return INTERNAL_CALL_RaycastTry2D(this, &ray, distance, layerMask);
}

GameObject* Camera::INTERNAL_CALL_RaycastTry(Camera* self, Ray* ray, float distance, int32_t layerMask,
                                             int32_t queryTriggerInteraction)
{
    // The trigger setting is declared as int32_t in C++ although the text names the script enum
    // QueryTriggerInteraction. The argument order must match the text, since distance and the two
    // integers would convert into one another without an error.
    return KS_CAMERA_CALL("INTERNAL_CALL_RaycastTry(KestrumEngine.Camera,KestrumEngine.Ray&,System.Single,System.Int32,"
                          "KestrumEngine.QueryTriggerInteraction)",
                          GameObject * (Camera*, Ray*, float, int32_t, int32_t))(self, ray, distance, layerMask,
                                                                                 queryTriggerInteraction);
}

GameObject* Camera::INTERNAL_CALL_RaycastTry2D(Camera* self, Ray* ray, float distance, int32_t layerMask)
{
    return KS_CAMERA_CALL("INTERNAL_CALL_RaycastTry2D(KestrumEngine.Camera,KestrumEngine.Ray&,System.Single,"
                          "System.Int32)",
                          GameObject * (Camera*, Ray*, float, int32_t))(self, ray, distance, layerMask);
}

void Camera::FireOnPreCull(Camera* camera)
{
    // The static field is read anew on each call, so handlers set between two cameras take effect
    // for the second. The two methods below do the same with their own fields.
    Fire(onPreCull, camera);
}

void Camera::FireOnPreRender(Camera* camera)
{
    Fire(onPreRender, camera);
}

void Camera::FireOnPostRender(Camera* camera)
{
    Fire(onPostRender, camera);
}

// Each list repeats the enumerators declared in the header, so a value added there needs an entry
// here too. CameraClearFlags starts at 1, so a zero-initialised value of it matches none of its
// names, whereas zero is Default or None in the other two.
CORVANE_DEFINE_ENUM(TransparencySortMode, KestrumEngineAssembly, "KestrumEngine", "TransparencySortMode",
                    corvane::kClassPublic, CORVANE_ENUM_VALUE(Default), CORVANE_ENUM_VALUE(Perspective),
                    CORVANE_ENUM_VALUE(Orthographic))
CORVANE_DEFINE_ENUM(CameraClearFlags, KestrumEngineAssembly, "KestrumEngine", "CameraClearFlags", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(Skybox), CORVANE_ENUM_VALUE(SolidColor), CORVANE_ENUM_VALUE(Depth),
                    CORVANE_ENUM_VALUE(Nothing))
CORVANE_DEFINE_ENUM(DepthTextureMode, KestrumEngineAssembly, "KestrumEngine", "DepthTextureMode", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(None), CORVANE_ENUM_VALUE(Depth), CORVANE_ENUM_VALUE(DepthNormals))
}

using KestrumEngine::Camera;
using KestrumEngine::CameraCallback;

// CameraCallback sits beside Camera in C++ but is registered as nested in it, which is how scripts
// see its name. Camera's list holds the public methods and the three handler fields but none of
// the INTERNAL_ helpers. The FireOn entries matter even without a C++ caller here, because the
// engine finds those methods by name.
CORVANE_DEFINE_CLASS(CameraCallback, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "CameraCallback",
                     corvane::kClassNestedPublic | corvane::kClassSealed, corvane::NestedIn<Camera>(),
                     corvane::AbstractMethod<void(Camera*)>("Invoke"))
CORVANE_DEFINE_CLASS(
    Camera, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Camera",
    corvane::kClassPublic | corvane::kClassSealed, CORVANE_STATIC_FIELD(onPreCull, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(onPreRender, corvane::kFieldPublic), CORVANE_STATIC_FIELD(onPostRender, corvane::kFieldPublic),
    CORVANE_METHOD(get_fieldOfView), CORVANE_METHOD(set_fieldOfView), CORVANE_METHOD(get_nearClipPlane),
    CORVANE_METHOD(set_nearClipPlane), CORVANE_METHOD(get_farClipPlane), CORVANE_METHOD(set_farClipPlane),
    CORVANE_METHOD(get_orthographicSize), CORVANE_METHOD(set_orthographicSize), CORVANE_METHOD(get_orthographic),
    CORVANE_METHOD(set_orthographic), CORVANE_METHOD(get_transparencySortMode),
    CORVANE_METHOD(set_transparencySortMode), CORVANE_METHOD(get_depth), CORVANE_METHOD(set_depth),
    CORVANE_METHOD(get_aspect), CORVANE_METHOD(get_cullingMask), CORVANE_METHOD(set_cullingMask),
    CORVANE_METHOD(get_eventMask), CORVANE_METHOD(set_eventMask), CORVANE_METHOD(set_backgroundColor),
    CORVANE_METHOD(get_rect), CORVANE_METHOD(set_rect), CORVANE_METHOD(get_pixelRect),
    CORVANE_METHOD(get_targetTexture), CORVANE_METHOD(get_worldToCameraMatrix), CORVANE_METHOD(get_projectionMatrix),
    CORVANE_METHOD(set_projectionMatrix), CORVANE_METHOD(get_clearFlags), CORVANE_METHOD(set_clearFlags),
    CORVANE_METHOD(get_depthTextureMode), CORVANE_METHOD(set_depthTextureMode), CORVANE_METHOD(get_main),
    CORVANE_METHOD(get_allCamerasCount), CORVANE_METHOD(ResetProjectionMatrix), CORVANE_METHOD(WorldToScreenPoint),
    CORVANE_METHOD(WorldToViewportPoint), CORVANE_METHOD(ViewportToWorldPoint), CORVANE_METHOD(ScreenToWorldPoint),
    CORVANE_METHOD(ScreenToViewportPoint), CORVANE_METHOD(ScreenPointToRay), CORVANE_METHOD(GetAllCameras),
    CORVANE_METHOD(RaycastTry), CORVANE_METHOD(RaycastTry2D), CORVANE_METHOD(FireOnPreCull),
    CORVANE_METHOD(FireOnPreRender), CORVANE_METHOD(FireOnPostRender))
