// A material's property setters and getters, keywords, tag overrides and copying.
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/SharedMaterialData.h"
#include "Runtime/Rendering/Textures/Texture.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderTagRegistry.h"

namespace
{
Vector4f ToVector(const ColorRGBAf& color)
{
    return Vector4f(color.r, color.g, color.b, color.a);
}
}

// Building comes before the write because a build fills the sheet from the shader's defaults and
// the saved values. The changed flag set here is what later makes BringRenderFaceUpToDate drop the
// pass caches.
ShaderPropertySheet& Material::PrepareSheetForSetter()
{
    if (NeedsBuild())
        BuildProperties();
    SharedMaterialData& data = UnshareMaterialData();
    data.propertiesChanged = true;
    return data.properties;
}

// The saved value is updated before the sheet is prepared, so a build triggered by this call
// already reads the new number. A name without a saved entry changes the sheet alone; no entry is
// created here. The other setters that have a saved counterpart follow the same order.
void Material::SetFloat(FastPropertyName name, float value)
{
    if (auto saved = m_SavedProperties.m_Floats.find(name); saved != m_SavedProperties.m_Floats.end())
        saved->second = value;
    PrepareSheetForSetter().SetFloat(name, value, 0);
    MarkStateDirtyIfStateProperty(name);
}

void Material::SetColor(FastPropertyName name, const ColorRGBAf& color)
{
    if (auto saved = m_SavedProperties.m_Colors.find(name); saved != m_SavedProperties.m_Colors.end())
        saved->second = color;
    PrepareSheetForSetter().SetVector(name, ToVector(color), 0);
    MarkStateDirtyIfStateProperty(name);
}

// Changes one channel and keeps the other three: components 0 to 3 are r, g, b, a, so component 3
// with 0.5 sets only the alpha. An index outside that range is ignored before anything is built or
// marked.
void Material::SetColorIndexed(FastPropertyName name, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    if (auto saved = m_SavedProperties.m_Colors.find(name); saved != m_SavedProperties.m_Colors.end())
    {
        float* channels[] = {&saved->second.r, &saved->second.g, &saved->second.b, &saved->second.a};
        *channels[component] = value;
    }
    PrepareSheetForSetter().SetVectorComponent(name, component, Vector4f(0.0f, 0.0f, 0.0f, 0.0f), 0, value);
    MarkStateDirtyIfStateProperty(name);
}

// Matrices are written to the sheet only; no saved value is updated, unlike floats, colors and
// textures.
void Material::SetMatrix(FastPropertyName name, const Matrix4x4f& matrix)
{
    PrepareSheetForSetter().SetMatrix(name, matrix);
    MarkStateDirtyIfStateProperty(name);
}

void Material::SetTexture(FastPropertyName name, Texture* texture)
{
    // A null texture is saved as instance ID 0. The saved reference changes even when the sheet
    // write below is skipped, so GetTexture still reports the new texture.
    if (auto saved = m_SavedProperties.m_TexEnvs.find(name); saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Texture.SetInstanceID(texture != nullptr ? texture->GetInstanceID() : 0);
    ShaderPropertySheet& sheet = PrepareSheetForSetter();
    // Without a shader of its own the material draws with the error shader, which needs no texture.
    const Shader* shader = m_Shader.Deref();
    if (shader != nullptr && shader->GetRuntimeShader() != nullptr)
        sheet.SetTexture(name, texture);
    MarkStateDirtyIfStateProperty(name);
}

void Material::SetTextureScaleAndOffset(FastPropertyName name, const Vector2f& scale, const Vector2f& offset)
{
    if (auto saved = m_SavedProperties.m_TexEnvs.find(name); saved != m_SavedProperties.m_TexEnvs.end())
    {
        saved->second.m_Scale = scale;
        saved->second.m_Offset = offset;
    }
    PrepareSheetForSetter().SetTextureScaleAndOffset(name, scale, offset);
    MarkStateDirtyIfStateProperty(name);
}

// Components follow the order GetTextureScaleAndOffset returns: 0 and 1 are the scale's x and y, 2
// and 3 the offset's. Component 2 with 0.25 therefore moves the offset's x to 0.25 and leaves the
// scale alone.
void Material::SetTextureScaleOrOffsetComponent(FastPropertyName name, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    if (auto saved = m_SavedProperties.m_TexEnvs.find(name); saved != m_SavedProperties.m_TexEnvs.end())
    {
        float* parts[] = {&saved->second.m_Scale.x, &saved->second.m_Scale.y, &saved->second.m_Offset.x,
                          &saved->second.m_Offset.y};
        *parts[component] = value;
    }
    PrepareSheetForSetter().SetTextureScaleOrOffsetComponent(name, component, value);
    MarkStateDirtyIfStateProperty(name);
}

// Reads the sheet, not the saved properties, so shader defaults are seen too; that is why a getter
// may have to build first and cannot be const. An unknown name gives 0.
float Material::GetFloat(FastPropertyName name)
{
    if (NeedsBuild())
        BuildProperties();
    if (m_SharedData == nullptr)
        return 0.0f;
    const int index = m_SharedData->properties.FindPropertyIndex(ShaderPropertySheet::kFloatKind, name);
    return index >= 0 ? m_SharedData->properties.GetFloatAt(index) : 0.0f;
}

ColorRGBAf Material::GetColor(FastPropertyName name)
{
    if (NeedsBuild())
        BuildProperties();
    if (m_SharedData == nullptr)
        return ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    const int index = m_SharedData->properties.FindPropertyIndex(ShaderPropertySheet::kVectorKind, name);
    if (index < 0)
        return ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    const Vector4f value = m_SharedData->properties.GetVectorAt(index);
    return ColorRGBAf(value.x, value.y, value.z, value.w);
}

// Answers from the saved properties alone, so it needs no build and can be const. A name without a
// saved entry gives null.
Texture* Material::GetTexture(FastPropertyName name) const
{
    const auto saved = m_SavedProperties.m_TexEnvs.find(name);
    return saved != m_SavedProperties.m_TexEnvs.end() ? saved->second.m_Texture.Deref() : nullptr;
}

// The sheet's value wins over the saved one, which serves only when the sheet has no such texture.
// A saved scale of (2, 2) with offset (0.5, 0) comes back as (2, 2, 0.5, 0).
Vector4f Material::GetTextureScaleAndOffset(FastPropertyName name)
{
    if (NeedsBuild())
        BuildProperties();
    if (m_SharedData != nullptr)
    {
        const ShaderPropertySheet& sheet = m_SharedData->properties;
        const int offset = sheet.FindTextureOffset(name);
        if (offset >= 0)
            return sheet.GetScaleAndOffset(sheet.GetTextureSlotAtOffset(offset).scaleOffsetOffset);
    }
    const auto saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved == m_SavedProperties.m_TexEnvs.end())
        return Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
    const KestrumTexEnv& texEnv = saved->second;
    return Vector4f(texEnv.m_Scale.x, texEnv.m_Scale.y, texEnv.m_Offset.x, texEnv.m_Offset.y);
}

bool Material::HasProperty(FastPropertyName name)
{
    if (NeedsBuild())
        BuildProperties();
    return m_SharedData != nullptr && m_SharedData->properties.HasProperty(name);
}

void Material::ApplyKeywordChange(const char* name, bool enable)
{
    const int index = GetShaderKeywordIndex(name);
    // A keyword already in the wanted state ends the call here, before the render face is unshared
    // or its state key marked dirty.
    if (GetSharedMaterialDataForChange().keywordMask.IsEnabled(index) == enable)
        return;
    // The mask is changed through the reference UnshareMaterialData returns, so that other
    // materials using the same render face keep their keywords.
    SharedMaterialData& data = UnshareMaterialData();
    if (enable)
        data.keywordMask.Enable(index);
    else
        data.keywordMask.Disable(index);
    // The stored string is rebuilt from the whole mask, which keeps the two in step. The leading
    // :: is needed because the member of the same name would hide the free function.
    m_ShaderKeywords = ::GetShaderKeywordString(data.keywordMask);
    MarkStateDirty();
}

void Material::EnableKeyword(const char* name)
{
    ApplyKeywordChange(name, true);
}

void Material::DisableKeyword(const char* name)
{
    ApplyKeywordChange(name, false);
}

std::vector<CoreString> Material::GetShaderKeywords() const
{
    std::vector<CoreString> names;
    // Before first use there is no render face and a const method cannot build one, so the
    // keywords are parsed from the stored string instead.
    GetShaderKeywordNames(m_SharedData != nullptr ? m_SharedData->keywordMask : ParseShaderKeywords(m_ShaderKeywords),
                          names);
    return names;
}

// The result -1 is unambiguous because SetTagID erases an override rather than store a negative
// value.
int32_t Material::GetTagID(int32_t tagID) const
{
    const auto found = m_TagOverrides.find(tagID);
    return found != m_TagOverrides.end() ? found->second : -1;
}

void Material::SetTag(const char* name, const char* value)
{
    const int32_t tag = ShaderTagRegistry::GetTagID(name);
    if (value == nullptr || value[0] == '\0')
        m_TagOverrides.erase(tag);
    else
        SetTagID(tag, ShaderTagRegistry::GetTagID(value));
}

void Material::SetTagID(int32_t tagID, int32_t valueID)
{
    if (valueID < 0)
        m_TagOverrides.erase(tagID);
    else
        m_TagOverrides[tagID] = valueID;
}

void Material::CopySettingsFromOther(Material& other)
{
    if (NeedsBuild())
        BuildProperties();
    m_ShaderKeywords = other.m_ShaderKeywords;
    m_CustomRenderQueue = other.m_CustomRenderQueue;
    if (&other != this)
        m_TagOverrides = other.m_TagOverrides;
    m_LightmapFlags = other.m_LightmapFlags;
    // The mask is copied by value before this material is unshared, so it does not depend on which
    // render face either material holds afterwards, even when both are the same material.
    const ShaderKeywordMask keywords = other.GetSharedMaterialDataForChange().keywordMask;
    UnshareMaterialData().keywordMask = keywords;
}

void Material::CopyPropertiesFromMaterial(Material& other)
{
    if (&other != this)
        m_SavedProperties = other.m_SavedProperties;
    // This material gets a render face of its own before the other one is built, so a build of a
    // face they had in common does not touch it. The reference is then fetched again below.
    UnshareMaterialData();
    if (other.NeedsBuild())
        other.BuildProperties();
    SharedMaterialData& data = UnshareMaterialData();
    if (&other != this && other.m_SharedData != nullptr)
        data.properties.CopyFrom(other.m_SharedData->properties);
    // CopySettingsFromOther checks NeedsBuild next, so the copied sheet is marked as built before
    // that call.
    data.propertiesBuilt = true;
    data.propertiesChanged = true;
    CopySettingsFromOther(other);
    // This comes last because the state key depends on the keywords as well as the values, and the
    // keywords have only just been copied.
    MarkStateDirty();
}

// The changed flag is set when the reference is handed out, not when it is written through. Fetch
// it anew for each round of changes, since ClearPassCaches clears the flag in between.
ShaderPropertySheet& Material::GetWritableProperties()
{
    return PrepareSheetForSetter();
}
