/*
 * Connects the Camera script class to the native camera. Most functions resolve the wrapper with
 * Self and forward one property or one conversion. Plain numbers travel by value, vectors,
 * colours, rectangles and matrices through pointers, and textures and cameras as script wrappers.
 * The two list functions take no camera and ask the camera manager instead: a script reads the
 * count, makes an array at least that long and has GetAllCameras fill it.
 */
#include "Bindings/NativeFamilies.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Textures/Texture.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

// The script API's Camera: properties, matrices, conversions and the camera lists.
namespace
{
// Returns a reference, so the callers below do no null check of their own and rely on
// RequireNativeObject for a missing or destroyed camera.
Camera& Self(ScriptingObjectPtr self)
{
    return *RequireNativeObject<Camera>(self);
}

float GetFieldOfView(ScriptingObjectPtr self)
{
    return Self(self).GetFieldOfView();
}
void SetFieldOfView(ScriptingObjectPtr self, float value)
{
    Self(self).SetFieldOfView(value);
}
float GetNearClipPlane(ScriptingObjectPtr self)
{
    return Self(self).GetNear();
}
// Near and far are set independently; neither setter here compares its value with the other plane.
void SetNearClipPlane(ScriptingObjectPtr self, float value)
{
    Self(self).SetNear(value);
}
float GetFarClipPlane(ScriptingObjectPtr self)
{
    return Self(self).GetFar();
}
void SetFarClipPlane(ScriptingObjectPtr self, float value)
{
    Self(self).SetFar(value);
}
float GetOrthographicSize(ScriptingObjectPtr self)
{
    return Self(self).GetOrthographicSize();
}
void SetOrthographicSize(ScriptingObjectPtr self, float value)
{
    Self(self).SetOrthographicSize(value);
}
bool GetOrthographic(ScriptingObjectPtr self)
{
    return Self(self).GetOrthographic();
}
void SetOrthographic(ScriptingObjectPtr self, bool value)
{
    Self(self).SetOrthographic(value);
}
int32_t GetTransparencySortMode(ScriptingObjectPtr self)
{
    return Self(self).GetTransparencySortMode();
}
void SetTransparencySortMode(ScriptingObjectPtr self, int32_t value)
{
    // The number goes on as it came: a value outside the known modes is not caught here.
    Self(self).SetTransparencySortMode(value);
}
float GetDepth(ScriptingObjectPtr self)
{
    return Self(self).GetDepth();
}
void SetDepth(ScriptingObjectPtr self, float value)
{
    Self(self).SetDepth(value);
}
float GetAspect(ScriptingObjectPtr self)
{
    return Self(self).GetAspect();
}
// The mask is unsigned in the engine and signed in scripts, and the cast keeps the bits. With only
// bit 31 set, 0x80000000 reads as -2147483648 in a script.
int32_t GetCullingMask(ScriptingObjectPtr self)
{
    return static_cast<int32_t>(Self(self).GetCullingMask());
}
void SetCullingMask(ScriptingObjectPtr self, int32_t value)
{
    // The reverse cast: -1 from a script becomes 0xFFFFFFFF, which is all 32 layers.
    Self(self).SetCullingMask(static_cast<uint32_t>(value));
}
int32_t GetEventMask(ScriptingObjectPtr self)
{
    return static_cast<int32_t>(Self(self).GetEventMask());
}
void SetEventMask(ScriptingObjectPtr self, int32_t value)
{
    Self(self).SetEventMask(static_cast<uint32_t>(value));
}
int32_t GetClearFlags(ScriptingObjectPtr self)
{
    return static_cast<int32_t>(Self(self).GetClearFlags());
}
void SetClearFlags(ScriptingObjectPtr self, int32_t value)
{
    Self(self).SetClearFlags(static_cast<uint32_t>(value));
}
int32_t GetDepthTextureMode(ScriptingObjectPtr self)
{
    return Self(self).GetDepthTextureMode();
}
void SetDepthTextureMode(ScriptingObjectPtr self, int32_t value)
{
    Self(self).SetDepthTextureMode(value);
}
// The colour comes by address and is read during the call, so the pointer must lead to a valid
// value.
void SetBackgroundColor(ScriptingObjectPtr self, const ColorRGBAf* color)
{
    Self(self).SetBackgroundColor(*color);
}
// Results of struct type are written to storage the caller supplies, and so result must point to a
// whole Rectf.
void GetRect(ScriptingObjectPtr self, Rectf* result)
{
    *result = Self(self).GetNormalizedViewportRect();
}
void SetRect(ScriptingObjectPtr self, const Rectf* rect)
{
    // This is the normalized viewport rectangle, the same one GetRect reads, not the pixel
    // rectangle of GetPixelRect.
    Self(self).SetNormalizedViewportRect(*rect);
}
void GetPixelRect(ScriptingObjectPtr self, Rectf* result)
{
    *result = Self(self).GetPixelRect();
}
ScriptingObjectPtr GetTargetTexture(ScriptingObjectPtr self)
{
    // The texture goes out as its script wrapper, not as a native pointer.
    return GetScriptingWrapper(Self(self).GetTargetTexture());
}
void GetWorldToCameraMatrix(ScriptingObjectPtr self, Matrix4x4f* result)
{
    *result = Self(self).GetWorldToCameraMatrix();
}
void GetProjectionMatrix(ScriptingObjectPtr self, Matrix4x4f* result)
{
    *result = Self(self).GetProjectionMatrix();
}
void SetProjectionMatrix(ScriptingObjectPtr self, const Matrix4x4f* matrix)
{
    Self(self).SetProjectionMatrix(*matrix);
}
// Undoes SetProjectionMatrix by leaving the choice of matrix to the camera again.
void ResetProjectionMatrix(ScriptingObjectPtr self)
{
    Self(self).ResetProjectionMatrix();
}
void WorldToScreenPoint(ScriptingObjectPtr self, const Vector3f* position, Vector3f* result)
{
    *result = Self(self).WorldToScreenPoint(*position);
}
void WorldToViewportPoint(ScriptingObjectPtr self, const Vector3f* position, Vector3f* result)
{
    *result = Self(self).WorldToViewportPoint(*position);
}
void ViewportToWorldPoint(ScriptingObjectPtr self, const Vector3f* position, Vector3f* result)
{
    *result = Self(self).ViewportToWorldPoint(*position);
}
void ScreenToWorldPoint(ScriptingObjectPtr self, const Vector3f* position, Vector3f* result)
{
    *result = Self(self).ScreenToWorldPoint(*position);
}
void ScreenToViewportPoint(ScriptingObjectPtr self, const Vector3f* position, Vector3f* result)
{
    *result = Self(self).ScreenToViewportPoint(*position);
}
// Only x and y are used: (10, 20, 0) and (10, 20, 5) give the same ray.
void ScreenPointToRay(ScriptingObjectPtr self, const Vector3f* position, CameraRay* result)
{
    *result = Self(self).ScreenPointToRay(position->x, position->y);
}

// Without a manager the count is 0, which agrees with GetAllCameras, so an empty array is then
// long enough.
int32_t GetAllCamerasCount()
{
    const CameraManager* manager = GetCameraManager();
    return manager != nullptr ? static_cast<int32_t>(manager->GetCameraCount()) : 0;
}

// Fills the caller's array and returns the number of cameras, which may be less than the array's
// length. With two onscreen cameras, one offscreen and an array of five, slots 0 to 2 get the
// cameras, slots 3 and 4 become null, and 3 is returned.
int32_t GetAllCameras(ScriptingArrayPtr cameras)
{
    const CameraManager* manager = GetCameraManager();
    const size_t count = manager != nullptr ? manager->GetCameraCount() : 0;
    // Has to come before the length is read, which needs a real array.
    RaiseIfNullArgument(cameras);
    const size_t length = ScriptingArrayLength(cameras);
    // Tested before the first write, so a short array is refused whole and not filled in part. A
    // longer one is accepted.
    if (length < count)
        RaiseArgumentExceptionFormat("Passed in array to fill with cameras is to small to hold the number of cameras. "
                                     "Use Camera.allCamerasCount to get the needed size.");
    // Runs on across both lists and into the clearing loop, so it must not be reset between them.
    size_t index = 0;
    if (manager != nullptr)
    {
        // Onscreen cameras come before offscreen ones. The loop goes over addresses, so neither
        // list is copied.
        for (const dynamic_array<int32_t>* list : {&manager->GetOnscreenCameras(), &manager->GetOffscreenCameras()})
        {
            // The lists hold instance IDs, so each is looked up when needed. The index moves on
            // once per ID, whatever the lookup finds.
            for (int32_t id : *list)
                ScriptingArraySetReference(cameras, index++, GetScriptingWrapper(Camera::FindLiving(id)));
        }
    }
    // Clears the rest, so an array reused from an earlier call does not keep cameras that are no
    // longer listed.
    for (; index < length; ++index)
        ScriptingArraySetReference(cameras, index, nullptr);
    return static_cast<int32_t>(count);
}

// The name must be a literal, to be joined to the prefix: "get_depth" becomes
// "KestrumEngine.Camera::get_depth".
#define KS_CAMERA_NATIVE(name, function)                                                                               \
    {                                                                                                                  \
        "KestrumEngine.Camera::" name, reinterpret_cast<const void*>(&function)                                        \
    }

// Properties of struct type, such as rect and projectionMatrix, are bound under INTERNAL_ names
// and use pointers; the simple ones keep the bare get_ and set_ names. A new entry must follow the
// form its script declaration uses.
const InternalCallEntry kCameraNatives[] = {
    KS_CAMERA_NATIVE("get_fieldOfView", GetFieldOfView),
    KS_CAMERA_NATIVE("set_fieldOfView", SetFieldOfView),
    KS_CAMERA_NATIVE("get_nearClipPlane", GetNearClipPlane),
    KS_CAMERA_NATIVE("set_nearClipPlane", SetNearClipPlane),
    KS_CAMERA_NATIVE("get_farClipPlane", GetFarClipPlane),
    KS_CAMERA_NATIVE("set_farClipPlane", SetFarClipPlane),
    KS_CAMERA_NATIVE("get_orthographicSize", GetOrthographicSize),
    KS_CAMERA_NATIVE("set_orthographicSize", SetOrthographicSize),
    KS_CAMERA_NATIVE("get_orthographic", GetOrthographic),
    KS_CAMERA_NATIVE("set_orthographic", SetOrthographic),
    KS_CAMERA_NATIVE("get_transparencySortMode", GetTransparencySortMode),
    KS_CAMERA_NATIVE("set_transparencySortMode", SetTransparencySortMode),
    KS_CAMERA_NATIVE("get_depth", GetDepth),
    KS_CAMERA_NATIVE("set_depth", SetDepth),
    KS_CAMERA_NATIVE("get_aspect", GetAspect),
    KS_CAMERA_NATIVE("get_cullingMask", GetCullingMask),
    KS_CAMERA_NATIVE("set_cullingMask", SetCullingMask),
    KS_CAMERA_NATIVE("get_eventMask", GetEventMask),
    KS_CAMERA_NATIVE("set_eventMask", SetEventMask),
    KS_CAMERA_NATIVE("get_clearFlags", GetClearFlags),
    KS_CAMERA_NATIVE("set_clearFlags", SetClearFlags),
    KS_CAMERA_NATIVE("get_depthTextureMode", GetDepthTextureMode),
    KS_CAMERA_NATIVE("set_depthTextureMode", SetDepthTextureMode),
    KS_CAMERA_NATIVE("INTERNAL_set_backgroundColor", SetBackgroundColor),
    KS_CAMERA_NATIVE("INTERNAL_get_rect", GetRect),
    KS_CAMERA_NATIVE("INTERNAL_set_rect", SetRect),
    KS_CAMERA_NATIVE("INTERNAL_get_pixelRect", GetPixelRect),
    KS_CAMERA_NATIVE("get_targetTexture", GetTargetTexture),
    KS_CAMERA_NATIVE("INTERNAL_get_worldToCameraMatrix", GetWorldToCameraMatrix),
    KS_CAMERA_NATIVE("INTERNAL_get_projectionMatrix", GetProjectionMatrix),
    KS_CAMERA_NATIVE("INTERNAL_set_projectionMatrix", SetProjectionMatrix),
    KS_CAMERA_NATIVE("INTERNAL_CALL_ResetProjectionMatrix", ResetProjectionMatrix),
    KS_CAMERA_NATIVE("INTERNAL_CALL_WorldToScreenPoint", WorldToScreenPoint),
    KS_CAMERA_NATIVE("INTERNAL_CALL_WorldToViewportPoint", WorldToViewportPoint),
    KS_CAMERA_NATIVE("INTERNAL_CALL_ViewportToWorldPoint", ViewportToWorldPoint),
    KS_CAMERA_NATIVE("INTERNAL_CALL_ScreenToWorldPoint", ScreenToWorldPoint),
    KS_CAMERA_NATIVE("INTERNAL_CALL_ScreenToViewportPoint", ScreenToViewportPoint),
    KS_CAMERA_NATIVE("INTERNAL_CALL_ScreenPointToRay", ScreenPointToRay),
    KS_CAMERA_NATIVE("get_allCamerasCount", GetAllCamerasCount),
    KS_CAMERA_NATIVE("GetAllCameras", GetAllCameras),
};
}

InternalCallFamily GetCameraNatives()
{
    return MakeInternalCallFamily(kCameraNatives);
}
