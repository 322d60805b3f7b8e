/*
 * Decides whether a camera effect may run, hands out its material and draws one-pixel borders.
 * OnEnable assumes support, then Start calls the virtual PrepareResources, where a derived effect
 * can use VerifySupport and one of the material methods. The outcome lives in two places that do
 * not always change together: the component's enabled state and effectSupported. Nothing here
 * switches a disabled effect back on.
 */
#include "Game/Views/Presentation/CameraEffectBase.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Attributes/ComponentAttributes.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Rendering/GL.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Shader.h"
#include "ScriptAPI/Screen/Screen.h"
#include "ScriptAPI/Screen/SystemInfo.h"
#include "ScriptAPI/Textures/RenderTexture.h"

namespace camera_effect_parts
{
corvane::String* Text(const char* literal)
{
    return corvane::String::New(literal);
}

bool Alive(KestrumEngine::Object* object)
{
    return KestrumEngine::Object::op_Implicit(object);
}
}

bool CameraEffectBase::PrepareResources()
{
    // The warning does not change the result: the caller gets effectSupported as it stands, which
    // is true after OnEnable unless a check has cleared it.
    KestrumEngine::Debug::LogWarning(corvane::String::Concat(camera_effect_parts::Text(kUnpreparedBefore), ToString(),
                                                             camera_effect_parts::Text(kUnpreparedAfter)),
                                     this);
    return effectSupported;
}

bool CameraEffectBase::VerifySupport(bool needDepth)
{
    // Each check starts afresh, so an earlier failure does not linger in the flag. The enabled
    // state is not restored with it.
    effectSupported = true;
    // The answer is only recorded here. A device without half-float targets still passes this
    // overload; the one with needHdr judges it.
    hdrTexturesSupported = KestrumEngine::SystemInfo::SupportsRenderTextureFormat(
        static_cast<KestrumEngine::RenderTextureFormat>(kHalfFloatFormat));
    // Compute support is asked about only at a level that can have it.
    computeLevelSupported = KestrumEngine::SystemInfo::get_graphicsShaderLevel() >= kComputeShaderLevel &&
                            KestrumEngine::SystemInfo::get_supportsComputeShaders();
    if (KestrumEngine::SystemInfo::get_supportsImageEffects() &&
        KestrumEngine::SystemInfo::get_supportsRenderTextures())
    {
        // Without a need for depth the camera is neither looked up nor changed.
        if (!needDepth)
            return true;
        if (KestrumEngine::SystemInfo::SupportsRenderTextureFormat(
                static_cast<KestrumEngine::RenderTextureFormat>(kDepthFormat)))
        {
            auto* camera = GetComponent<KestrumEngine::Camera>();
            if (camera_effect_parts::Alive(camera))
            {
                // The flag is added with OR so that modes already set on the camera survive: mode
                // 2 becomes 3, and mode 1 stays 1.
                const auto mode = static_cast<int32_t>(camera->get_depthTextureMode());
                camera->set_depthTextureMode(static_cast<KestrumEngine::DepthTextureMode>(mode | kDepthTextureFlag));
                return true;
            }
        }
    }
    // Every failed condition above falls through to here: no image effects, no render textures, no
    // depth format or no camera.
    set_enabled(false);
    effectSupported = false;
    return false;
}

bool CameraEffectBase::VerifySupport(bool needDepth, bool needHdr)
{
    // This call has to come first, since it refreshes hdrTexturesSupported, which the next test
    // reads. On failure it has already switched the effect off.
    if (!VerifySupport(needDepth))
        return false;
    if (needHdr && !hdrTexturesSupported)
    {
        MarkUnsupported();
        return false;
    }
    return true;
}

KestrumEngine::Material* CameraEffectBase::NewMaterial(KestrumEngine::Shader* shader)
{
    KestrumEngine::Material* material = KestrumEngine::Material::New(shader);
    if (!camera_effect_parts::Alive(material))
        return nullptr;
    // The flags are set on each material made here. Nothing in this class destroys such a
    // material, or the one it replaces, so that stays with the effect holding it.
    material->set_hideFlags(static_cast<KestrumEngine::HideFlags>(kMaterialHideFlags));
    return material;
}

KestrumEngine::Material* CameraEffectBase::MaterialForShader(KestrumEngine::Shader* shader,
                                                             KestrumEngine::Material* current)
{
    // A missing shader disables the effect but leaves effectSupported as it was; an unsupported
    // one, further down, clears both.
    if (!camera_effect_parts::Alive(shader))
    {
        KestrumEngine::Debug::Log(corvane::String::Concat(camera_effect_parts::Text(kMissingShader), ToString()), this);
        set_enabled(false);
        return nullptr;
    }
    if (shader->get_isSupported())
    {
        // Passing the held material back in avoids making a new one on every call. One made from
        // another shader is not reused.
        if (camera_effect_parts::Alive(current) && current->get_shader() == shader)
            return current;
        return NewMaterial(shader);
    }
    set_enabled(false);
    effectSupported = false;
    LogShaderLine(shader, kShaderUnsupported);
    return nullptr;
}

KestrumEngine::Material* CameraEffectBase::MaterialForShaderQuiet(KestrumEngine::Shader* shader,
                                                                  KestrumEngine::Material* current)
{
    if (!camera_effect_parts::Alive(shader))
    {
        KestrumEngine::Debug::Log(corvane::String::Concat(camera_effect_parts::Text(kMissingShader), ToString()), this);
        return nullptr;
    }
    // An unsupported shader returns null without a log line; only a missing one is logged. As
    // neither state is changed, the caller has to test the result.
    if (!shader->get_isSupported())
        return nullptr;
    if (camera_effect_parts::Alive(current) && current->get_shader() == shader)
        return current;
    return NewMaterial(shader);
}

void CameraEffectBase::MarkUnsupported()
{
    set_enabled(false);
    effectSupported = false;
}

void CameraEffectBase::LogAutoDisabled()
{
    KestrumEngine::Debug::LogWarning(corvane::String::Concat(camera_effect_parts::Text(kAutoDisabledBefore), ToString(),
                                                             camera_effect_parts::Text(kAutoDisabledAfter)),
                                     this);
}

bool CameraEffectBase::LogLegacyShader(KestrumEngine::Shader* shader)
{
    LogShaderLine(shader, kShaderLegacy);
    // A missing shader counts as unsupported here, whereas MaterialForShader only disables the
    // effect for it.
    if (!camera_effect_parts::Alive(shader) || !shader->get_isSupported())
        MarkUnsupported();
    return false;
}

void CameraEffectBase::LogShaderLine(KestrumEngine::Shader* shader, const char* ending)
{
    // The array length must match the slots filled below. The line reads "The shader S of the
    // camera effect E", followed by the ending the caller chose.
    auto* parts = corvane::Array<corvane::String*>::New(5);
    parts->UncheckedAt(0) = camera_effect_parts::Text(kShaderBefore);
    parts->UncheckedAt(1) = KestrumEngine::Object::ToString(shader);
    parts->UncheckedAt(2) = camera_effect_parts::Text(kShaderOn);
    parts->UncheckedAt(3) = ToString();
    parts->UncheckedAt(4) = camera_effect_parts::Text(ending);
    KestrumEngine::Debug::Log(corvane::String::Concat(parts), this);
}

void CameraEffectBase::DrawBorderLines(KestrumEngine::RenderTexture* destination, KestrumEngine::Material* material)
{
    using KestrumEngine::GL;
    // The destination is still the active target on return; only the matrix is put back.
    KestrumEngine::RenderTexture::set_active(destination);
    GL::PushMatrix();
    // After this the target spans 0 to 1 on both axes whatever its size, which is why one pixel is
    // 1 / width or 1 / height below.
    GL::LoadOrtho();
    for (int32_t pass = 0; pass < material->get_passCount(); ++pass)
    {
        // The pass has to be set before Begin, as it governs the vertices that follow. All four
        // strips are therefore drawn once for each pass.
        material->SetPass(pass);
        GL::Begin(kQuadMode);
        // Left, right, bottom and top, each as x1, x2, y1, y2 with the texture's v running down.
        for (int32_t strip = 0; strip < 4; ++strip)
        {
            // No destination is the screen.
            const bool screen = !camera_effect_parts::Alive(destination);
            const float width =
                static_cast<float>(screen ? KestrumEngine::Screen::get_width() : destination->get_width());
            const float height =
                static_cast<float>(screen ? KestrumEngine::Screen::get_height() : destination->get_height());
            // On a 200 by 100 target the left strip covers x 0 to 0.005 and the right 0.995 to 1,
            // while the bottom covers y 0 to 0.01 and the top 0.99 to 1. Each strip runs the full
            // length of its edge, so the corners are drawn twice in a pass, which shows with a
            // blending material.
            const float x1[] = {0.0f, 1.0f - 1.0f / width, 0.0f, 0.0f};
            const float x2[] = {1.0f / width, 1.0f, 1.0f, 1.0f};
            const float y1[] = {0.0f, 0.0f, 0.0f, 1.0f - 1.0f / height};
            const float y2[] = {1.0f, 1.0f, 1.0f / height, 1.0f};
            constexpr float z = 0.1f;
            GL::TexCoord2(0.0f, 1.0f);
            GL::Vertex3(x1[strip], y1[strip], z);
            GL::TexCoord2(1.0f, 1.0f);
            GL::Vertex3(x2[strip], y1[strip], z);
            GL::TexCoord2(1.0f, 0.0f);
            GL::Vertex3(x2[strip], y2[strip], z);
            GL::TexCoord2(0.0f, 0.0f);
            GL::Vertex3(x1[strip], y2[strip], z);
        }
        GL::End();
    }
    GL::PopMatrix();
}

using corvane::Attribute;

// The required Camera is the component that VerifySupport looks up for depth. Running in edit mode
// means that OnEnable and Start also happen in the editor outside play.
CORVANE_DEFINE_CLASS(CameraEffectBase, GameAssembly, "", "CameraEffectBase", corvane::kClassPublic,
                     corvane::ClassAttributes(Attribute<KestrumEngine::RequiredComponentAttribute>(
                                                  corvane::TypeArgument<KestrumEngine::Camera>()),
                                              Attribute<KestrumEngine::RunInEditModeAttribute>()),
                     CORVANE_FIELD(hdrTexturesSupported, corvane::kFieldFamily),
                     CORVANE_FIELD(computeLevelSupported, corvane::kFieldFamily),
                     CORVANE_FIELD(effectSupported, corvane::kFieldFamily), CORVANE_METHOD(PrepareResources),
                     CORVANE_METHOD(MaterialForShader), CORVANE_METHOD(MaterialForShaderQuiet),
                     CORVANE_METHOD(MarkUnsupported), CORVANE_METHOD(LogAutoDisabled), CORVANE_METHOD(LogLegacyShader),
                     CORVANE_METHOD(ComputeLevelSupported), CORVANE_METHOD(DrawBorderLines), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(Start))
