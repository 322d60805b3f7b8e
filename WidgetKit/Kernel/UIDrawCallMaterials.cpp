/*
 * Picks the shader variant that matches a draw call's clipping, builds the private material from
 * it and feeds it the clip regions before rendering. RefreshMaterials is the gate: it compares the
 * panel's present clipping with the state of the last build and rebuilds on a difference, a stale
 * flag or a dead material. OnWillRenderObject runs that check first, then the render hook, then
 * writes the clip values as a mask, a single legacy region or a chain of nested panels. The flags
 * set while choosing the shader decide which form is used.
 */
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/MeshRenderer.h"
#include "ScriptAPI/Rendering/Shader.h"
#include "ScriptAPI/Textures/Texture.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/Kernel/UIDrawCall.h"

#include <cmath>
#include <string>

using corvane::String;
using KestrumEngine::Material;
using KestrumEngine::Shader;
using KestrumEngine::Vector2;
using KestrumEngine::Vector4;

namespace
{
// An older name of the tinted text shader, read as today's.
constexpr char kRenamedShader[] = "Kit/Text Legacy";
constexpr char kRenamedShaderNow[] = "Kit/Text";
constexpr char kMaterialNamePrefix[] = "[Kit] ";
constexpr char kMissingClipShader[] = " has no clipping variant for ";
constexpr char kMissingClipShaderEnd[] = " clipping levels; it draws unclipped";
constexpr char kRotatedClipWarning[] = "Clipping is only correct for panels without X and Y rotation";
constexpr char kClipTextureProperty[] = "_ClipTex";
constexpr char kSharpnessProperty[] = "_ClipSharpness";

String* Text(const char* utf8)
{
    return String::New(utf8);
}

String* Join(String* a, const std::string& b)
{
    return String::Concat(a, Text(b.c_str()));
}

Shader* FindShader(String* name)
{
    return Shader::Find(name);
}

// Divides the region's extent by the softness, per axis: an extent of 200 with softness 10 gives
// 20. Zero or negative softness keeps 1000, which avoids the division and gives a nearly hard
// edge.
Vector2 Sharpness(float z, float w, Vector2 softness)
{
    Vector2 sharpness(1000.0f, 1000.0f);
    if (softness.x > 0.0f)
        sharpness.x = z / softness.x;
    if (softness.y > 0.0f)
        sharpness.y = w / softness.y;
    return sharpness;
}
}

// Undoes the naming done in ChooseShaderAndMaterial, so "Hidden/Kit/Tinted 2" becomes
// "Kit/Tinted". The name is used at once and must not be null.
String* UIDrawCall::NormaliseShaderName(String* name)
{
    name = name->Replace(Text(kRenamedShader), Text(kRenamedShaderNow));
    const int32_t length = name->get_Length();
    if (length > 2)
    {
        // Only a space and a single digit from 1 to 9 count as a clip suffix. A name ending in "
        // 10" or "X2" is left whole.
        const char16_t last = name->get_Chars(length - 1);
        if (name->get_Chars(length - 2) == u' ' && last >= u'1' && last <= u'9')
            name = name->Substring(0, length - 2);
    }
    // 7 is the length of kVariantPrefix; the two must change together.
    if (name->StartsWith(Text(kVariantPrefix)))
        name = name->Substring(7);
    name = name->Replace(Text(kTextureMaskSuffix), Text(""));
    return name->Replace(Text(kLegacyClipSuffix), Text(""));
}

void UIDrawCall::ChooseShaderAndMaterial()
{
    maskClip = false;
    legacyClip = false;
    if (KitAlive(clipPanel))
        clipLevels = clipPanel->get_clipLayerCount();
    String* baseName = KitAlive(sourceShader) ? sourceShader->get_name()
                       : KitAlive(sourceMaterial) && KitAlive(sourceMaterial->get_shader())
                           ? sourceMaterial->get_shader()->get_name()
                           : Text(kDefaultShaderName);
    baseName = NormaliseShaderName(baseName);
    String* prefix = Text(kVariantPrefix);
    Shader* chosen = nullptr;
    // A texture mask takes precedence over the level count, and its variant name carries no digit.
    if (KitAlive(clipPanel) && clipPanel->clipMode == KitClipMode::ByTexture)
    {
        maskClip = true;
        chosen = FindShader(String::Concat(prefix, baseName, Text(kTextureMaskSuffix)));
    }
    else if (clipLevels > 0)
    {
        // For "Kit/Tinted" with two levels this tries "Hidden/Kit/Tinted 2", then "Kit/Tinted 2".
        // Only a single level can go on to the "(SoftClip)" shader, which takes one region.
        const std::string count = std::string(kCountSeparator) + std::to_string(clipLevels);
        chosen = FindShader(Join(String::Concat(prefix, baseName), count));
        if (!KitAlive(chosen))
            chosen = FindShader(Join(baseName, count));
        if (!KitAlive(chosen) && clipLevels == 1)
        {
            legacyClip = true;
            chosen = FindShader(String::Concat(baseName, Text(kLegacyClipSuffix)));
        }
    }
    else
    {
        chosen = FindShader(baseName);
    }
    if (!KitAlive(chosen))
        chosen = FindShader(Text(kDefaultShaderName));
    // From here on sourceShader is the variant, not the base shader. The next build therefore
    // starts from a name like "Hidden/Kit/Tinted 2", and without NormaliseShaderName it would look
    // for "Hidden/Hidden/Kit/Tinted 2 2".
    set_sourceShader(chosen);

    if (KitAlive(sourceMaterial))
    {
        liveMaterial = Material::New(sourceMaterial);
        liveMaterial->set_name(String::Concat(Text(kMaterialNamePrefix), sourceMaterial->get_name()));
        liveMaterial->set_hideFlags(static_cast<KestrumEngine::HideFlags>(60));
        if (corvane::Array<String*>* keywords = sourceMaterial->get_shaderKeywords())
            for (int32_t i = 0; i < static_cast<int32_t>(keywords->GetLength()); ++i)
                liveMaterial->EnableKeyword((*keywords)[i]);
        if (KitAlive(chosen))
            liveMaterial->set_shader(chosen);
        else if (clipLevels > 0)
            KestrumEngine::Debug::LogError(
                Join(Join(baseName, kMissingClipShader + std::to_string(clipLevels)), kMissingClipShaderEnd));
        return;
    }
    liveMaterial = Material::New(chosen);
    liveMaterial->set_name(String::Concat(Text(kMaterialNamePrefix), KitAlive(chosen) ? chosen->get_name() : Text("")));
    liveMaterial->set_hideFlags(static_cast<KestrumEngine::HideFlags>(60));
}

// The new material knows nothing of the draw call's own queue and texture, so both are applied
// again after it is built. The renderer is updated last, and only if it already exists.
Material* UIDrawCall::RecreateMaterial()
{
    ZindleTools::DestroyEditorAware(liveMaterial);
    liveMaterial = nullptr;
    ChooseShaderAndMaterial();
    liveMaterial->set_renderQueue(queueValue);
    if (KitAlive(sourceTexture))
        liveMaterial->set_baseTexture(sourceTexture);
    if (KitAlive(rendererComponent))
    {
        auto* materials = corvane::Array<Material*>::New(1);
        (*materials)[0] = liveMaterial;
        rendererComponent->set_sharedMaterials(materials);
    }
    return liveMaterial;
}

void UIDrawCall::RefreshMaterials()
{
    const int32_t levelsNow = KitAlive(clipPanel) ? clipPanel->get_clipLayerCount() : 0;
    const bool maskNow = KitAlive(clipPanel) && clipPanel->clipMode == KitClipMode::ByTexture;
    if (materialStale || !KitAlive(liveMaterial) || clipLevels != levelsNow || maskClip != maskNow)
    {
        RecreateMaterial();
        // Lowered after the rebuild, because set_sourceShader may raise it during one. Lowering it
        // earlier would cause a second, needless rebuild at the next refresh.
        materialStale = false;
        return;
    }
    // The material can be current while the renderer shows another one, for example when the
    // renderer was added after the last build. Then only the assignment is repeated.
    if (KitAlive(rendererComponent) && rendererComponent->get_sharedMaterial() != liveMaterial)
    {
        auto* materials = corvane::Array<Material*>::New(1);
        (*materials)[0] = liveMaterial;
        rendererComponent->set_sharedMaterials(materials);
    }
}

// Writes the region as scale and offset: p * (1 / z) - x / z equals (p - x) / z. With x = 100 and
// z = 50, p = 150 gives 1 and p = 50 gives -1. z and w are divisors and must not be zero; the
// caller must have a live material.
void UIDrawCall::ApplyClipRegion(int32_t index, float x, float y, float z, float w, Vector2 softness, float angle)
{
    const Vector2 sharpness = Sharpness(z, w, softness);
    // The id tables have four entries, so a fifth clipping panel in the chain is ignored.
    if (index >= 4 || s_ClipRangeIds == nullptr || s_ClipArgIds == nullptr)
        return;
    // Degrees to radians with the sign turned: an angle of 90 gives sine -1 and cosine 0.
    const float radians = -angle * 0.017453292f;
    liveMaterial->SetVector((*s_ClipRangeIds)[index], Vector4(-x / z, -y / w, 1.0f / z, 1.0f / w));
    liveMaterial->SetVector((*s_ClipArgIds)[index],
                            Vector4(sharpness.x, sharpness.y, std::sin(radians), std::cos(radians)));
}

// Walks from clipPanel outwards and gives each clipping panel the next index, so index 0 is the
// innermost one. Panels without clipping use up no index, which keeps the slots free of gaps.
void UIDrawCall::ApplyClipChain()
{
    KestrumEngine::Transform* clipTransform = clipPanel->get_transformCache();
    int32_t index = 0;
    for (KitPanel* panel = clipPanel; KitAlive(panel); panel = panel->enclosingPanel)
    {
        if (!panel->get_hasClipping())
            continue;
        Vector4 region = panel->drawCallClipRegion;
        float angle = 0.0f;
        if (panel != clipPanel)
        {
            KestrumEngine::Transform* transform = panel->get_transformCache();
            // Finds where clipPanel sits inside the outer panel and shifts the outer region to be
            // relative to it. With clipPanel at x = 30, a region centred on 0 moves to -30.
            const KestrumEngine::Vector3 offset = transform->InverseTransformPoint(clipTransform->get_position());
            region.x -= offset.x;
            region.y -= offset.y;
            const KestrumEngine::Vector3 outer = transform->get_rotation().get_eulerDegrees();
            const KestrumEngine::Vector3 inner = clipTransform->get_rotation().get_eulerDegrees();
            // The test is on the difference between the two panels, so panels that share the same
            // tilt give no warning. Only the Z difference is passed on as an angle.
            const float dx = KitMath::NormalizeAngle(outer.x - inner.x);
            const float dy = KitMath::NormalizeAngle(outer.y - inner.y);
            if (std::fabs(dx) > 0.001f || std::fabs(dy) > 0.001f)
                KestrumEngine::Debug::LogWarning(Text(kRotatedClipWarning), clipPanel);
            angle = KitMath::NormalizeAngle(outer.z - inner.z);
        }
        ApplyClipRegion(index++, region.x, region.y, region.z, region.w, panel->clipEdgeSoftness, angle);
    }
}

// The material is refreshed first, so the hook gets the one that will be drawn. Clip values are
// written after the hook and replace any it set for the same properties.
void UIDrawCall::OnWillRenderObject()
{
    RefreshMaterials();
    if (renderHook != nullptr)
        renderHook->Invoke(KitAlive(liveMaterial) ? liveMaterial : sourceMaterial);
    // The material is tested again because the hook has run in between.
    if (!KitAlive(liveMaterial) || clipLevels <= 0 || !KitAlive(clipPanel))
        return;
    const Vector4 region = clipPanel->drawCallClipRegion;
    if (maskClip)
    {
        // Only slot 0 is written, so a mask uses the region of clipPanel itself and ignores the
        // panels around it.
        if (s_ClipRangeIds != nullptr)
            liveMaterial->SetVector((*s_ClipRangeIds)[0], Vector4(-region.x / region.z, -region.y / region.w,
                                                                  1.0f / region.z, 1.0f / region.w));
        liveMaterial->SetTexture(Text(kClipTextureProperty), maskTexture);
        return;
    }
    if (legacyClip)
    {
        // The legacy shader gets its region through the base texture's offset and scale, with the
        // same formula as ApplyClipRegion but no rotation.
        liveMaterial->set_baseTextureOffset(Vector2(-region.x / region.z, -region.y / region.w));
        liveMaterial->set_baseTextureScale(Vector2(1.0f / region.z, 1.0f / region.w));
        const Vector2 sharpness = Sharpness(region.z, region.w, clipPanel->clipEdgeSoftness);
        liveMaterial->SetVector(Text(kSharpnessProperty), Vector4(sharpness.x, sharpness.y, 0.0f, 0.0f));
        return;
    }
    ApplyClipChain();
}
