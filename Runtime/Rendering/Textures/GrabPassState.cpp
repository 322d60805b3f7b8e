/*
 * Serves grab passes by copying the current camera's image into temporary render textures and
 * binding them as global shader textures. Install hooks Grab into pass application; from then on a
 * pass either refreshes the one unnamed copy or finds or makes the copy for its name. The copies
 * are borrowed from the temporary pool, and the statics here hold them until ReleaseAll returns
 * them. Forget is for when the pool itself goes: it unhooks Grab and drops the pointers without
 * touching the pool.
 */
#include "Runtime/Rendering/Textures/GrabPassState.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraGeometry.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/PassApplication.h"

namespace
{
constexpr int32_t kGrabDepthFormat = 2;
constexpr int32_t kBilinearFilter = 1;

struct NamedGrabTexture
{
    FastPropertyName name;
    RenderTexture* texture;
};

FastPropertyName s_GrabTextureName;
RenderTexture* s_UnnamedTexture = nullptr;

// A function-local static is built on first use, so the list does not depend on the initialisation
// order of other source files.
dynamic_array<NamedGrabTexture>& NamedTextures()
{
    static dynamic_array<NamedGrabTexture> textures(MemoryLabel::Shader);
    return textures;
}

int RegisterGrabTextureName()
{
    s_GrabTextureName.Init("_GrabTexture");
    return 0;
}
// Exists only to run the registration during static initialisation; the value itself carries
// nothing.
const int s_GrabTextureNameRegistered = RegisterGrabTextureName();

RenderTexture* FindNamed(FastPropertyName name)
{
    for (const NamedGrabTexture& entry : NamedTextures())
        if (entry.name == name)
            return entry.texture;
    return nullptr;
}

// The size of what is being drawn into: the active render texture, else the camera's pixels.
void GetGrabSize(const Camera& camera, int32_t& width, int32_t& height)
{
    if (const RenderTexture* active = RenderTexture::GetActive())
    {
        width = active->GetDataWidth();
        height = active->GetDataHeight();
        return;
    }
    const Rectf pixels = camera.GetPixelRect();
    // Adding a half before the truncating cast rounds to nearest: 1279.6 becomes 1280 and 1279.4
    // becomes 1279.
    width = static_cast<int32_t>(pixels.width + 0.5f);
    height = static_cast<int32_t>(pixels.height + 0.5f);
}

RenderTexture* TakeGrabTexture(const Camera& camera)
{
    int32_t width = 0;
    int32_t height = 0;
    GetGrabSize(camera, width, height);
    // The copy follows the camera's HDR setting, so an HDR image is not squeezed into the default
    // format.
    const int32_t format = camera.GetUsingHDR() ? kRTFormatDefaultHDR : kRTFormatDefault;
    RenderTexture* texture = GetTempRenderTexturePool().GetTemporary(width, height, kGrabDepthFormat, format, 0, 0, 1);
    if (texture != nullptr)
        texture->SetName("GrabPass Temp");
    return texture;
}

// Copies the camera's rectangle of the current target; GL targets need no change of origin.
void CopyCameraImage(const Camera& camera, RenderTexture& texture)
{
    const RectInt pixels = RoundRectToPixels(camera.GetRenderRectangle());
    texture.GrabPixels(pixels.x, pixels.y, pixels.width, pixels.height);
    texture.SetTexelHeightSign(false);
}

void BindGrabTexture(FastPropertyName name, RenderTexture& texture)
{
    texture.SetFilterMode(kBilinearFilter);
    // Scale 1 and offset 0 let shaders sample the copy with unchanged coordinates.
    GetGlobalShaderState().properties.SetTextureWithScaleAndOffset(name, &texture, Vector2f(1.0f, 1.0f),
                                                                   Vector2f(0.0f, 0.0f));
}
}

void GrabPassState::Grab(FastPropertyName name)
{
    const CameraManager* manager = GetCameraManager();
    const Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return;
    if (name.index == FastPropertyName::kNotInitialized)
    {
        // Every unnamed grab copies anew; the previous copy goes back first.
        GetTempRenderTexturePool().ReleaseTemporary(s_UnnamedTexture);
        // Assigned before the null test, so after a failure the static no longer points at the
        // texture just returned and it cannot be released twice.
        s_UnnamedTexture = TakeGrabTexture(*camera);
        if (s_UnnamedTexture == nullptr)
            return;
        CopyCameraImage(*camera, *s_UnnamedTexture);
        BindGrabTexture(s_GrabTextureName, *s_UnnamedTexture);
        return;
    }
    // A named grab copies once per camera; later passes of that name bind the same copy.
    RenderTexture* texture = FindNamed(name);
    if (texture == nullptr)
    {
        texture = TakeGrabTexture(*camera);
        if (texture == nullptr)
            return;
        // Listed only once a texture was obtained; after a failure the next grab of this name
        // tries again.
        NamedTextures().push_back({name, texture});
        CopyCameraImage(*camera, *texture);
    }
    BindGrabTexture(name, *texture);
}

void GrabPassState::Install()
{
    Vellumor::SetGrabPassFunction([](int32_t grabTextureName) { Grab(FastPropertyName(grabTextureName)); });
}

void GrabPassState::ReleaseAll()
{
    TempRenderTexturePool& pool = GetTempRenderTexturePool();
    pool.ReleaseTemporary(s_UnnamedTexture);
    s_UnnamedTexture = nullptr;
    for (const NamedGrabTexture& entry : NamedTextures())
        pool.ReleaseTemporary(entry.texture);
    // Emptying the list is what makes the next camera copy anew; the textures now belong to the
    // pool and must not be bound from here.
    NamedTextures().clear();
}

void GrabPassState::Forget()
{
    // Unhooked first, so that no applied pass reaches Grab and the pool any more.
    Vellumor::SetGrabPassFunction(nullptr);
    s_UnnamedTexture = nullptr;
    NamedTextures().clear();
}
