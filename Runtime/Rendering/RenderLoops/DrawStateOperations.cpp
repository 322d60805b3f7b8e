/*
 * Connects draws to the graphics device and the quality settings: object transforms go straight to
 * the device, while the pass and subshader queries read a shader's active subshader to decide what
 * may be drawn. No state is kept here, so the answers follow the settings and the active subshader
 * at the time of the call.
 */
#include "Runtime/Rendering/RenderLoops/DrawStateOperations.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Settings/QualitySetting.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderSubShader.h"

void ApplyObjectMatrix(const Matrix4x4f& worldMatrix, uint32_t transformType)
{
    if (GfxDevice* device = GetGfxDevice())
        device->SetWorldMatrixAndType(worldMatrix, transformType);
}

bool IsSoftVegetationEnabled()
{
    const QualitySettings* settings = GetQualitySettingsIfAny();
    return settings != nullptr && settings->GetCurrent().softVegetation;
}

bool PassRequirementsMet(int32_t passIndex, const Material& material)
{
    const Shader* shader = material.GetShader();
    const Vellumor::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr || runtime->activeSubShader < 0 || runtime->activeSubShader >= runtime->GetSubShaderCount())
        return false;
    const Vellumor::SubShader& subShader = runtime->GetSubShader(runtime->activeSubShader);
    if (passIndex < 0 || passIndex >= subShader.GetPassCount())
        return false;
    // The requirement works as a bit mask: 0 asks for nothing and passes under any setting, while
    // 1 needs soft vegetation on, since (1 & 0) == 1 fails.
    const int32_t required = subShader.GetPass(passIndex)->softVegetation;
    const int32_t available = IsSoftVegetationEnabled() ? 1 : 0;
    return (required & available) == required;
}

int32_t GetReplacementSubshaderIndex(const Shader& shader, const Shader* replacement, int32_t tagNameID,
                                     int32_t tagValue)
{
    if (replacement == nullptr)
        return shader.GetActiveSubShaderIndex();
    // Without a tag name there is nothing to match, so the replacement's subshader 0 is taken.
    if (tagNameID < 0)
        return 0;
    // A negative value is looked up in the shader's own active subshader; without such a subshader
    // or tag the result is -1.
    if (tagValue < 0)
    {
        const Vellumor::RuntimeShader* runtime = shader.GetRuntimeShader();
        const int32_t active = runtime != nullptr ? runtime->activeSubShader : -1;
        if (active < 0 || active >= runtime->GetSubShaderCount())
            return -1;
        tagValue = runtime->GetSubShader(active).GetTag(tagNameID);
        if (tagValue < 0)
            return -1;
    }
    return replacement->FindSubShaderWithTagValue(tagNameID, tagValue);
}
