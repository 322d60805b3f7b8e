#include "Tools/kestrum-datagen/DescribedMaterials.h"

#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Tools/kestrum-datagen/DataFolderWriter.h"

#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tools/kestrum-datagen/DescribedFields.h"
#include "Tools/kestrum-datagen/DescribedReferences.h"
#include "Tools/kestrum-datagen/DescriptionFaults.h"
#include "Tools/kestrum-datagen/StoredEngineShaders.h"

namespace
{
typedef rapidjson::Value Json;

// One saved property: a number, a colour or a texture, by the kind of its value.
bool AddProperty(Material& material, const char* name, const Json& value, const DescribedReferences& references,
                 const std::string& path, DescriptionFaults& faults)
{
    KestrumPropertySheet& saved = material.m_SavedProperties;
    const FastPropertyName property(FastPropertyName::LookupOrRegister(name));
    if (value.IsNumber())
    {
        saved.m_Floats[property] = value.GetFloat();
        return true;
    }
    if (value.IsArray() && (value.Size() == 3 || value.Size() == 4))
    {
        float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        for (rapidjson::SizeType i = 0; i < value.Size(); ++i)
        {
            if (!value[i].IsNumber())
                return faults.Add(JsonElementPath(path, i), "must be a number");
            channels[i] = value[i].GetFloat();
        }
        saved.m_Colors[property] = ColorRGBAf(channels[0], channels[1], channels[2], channels[3]);
        return true;
    }
    if (value.IsNull() || (value.IsObject() && value.HasMember("asset")))
    {
        int32_t instanceID = 0;
        if (!value.IsNull() && !references.Resolve(value, "PPtr<Texture>", path, instanceID))
            return false;
        saved.m_TexEnvs[property].m_Texture.SetInstanceID(instanceID);
        return true;
    }
    return faults.Add(path, "must be a number, a colour [r, g, b, a] or a texture {\"asset\": PATH} or null");
}
}

Material* NewFontMaterial(DataFolderWriter& writer, Texture2D& glyphs, ShaderNames& shaders, DescriptionFaults& faults,
                          const std::string& path)
{
    Shader* shader = shaders.Find("UI/Default");
    if (shader == nullptr)
    {
        faults.Add(path, "the font's material needs the engine's \"UI/Default\" shader, which this build lacks");
        return nullptr;
    }
    auto* material = writer.Make<Material>(Material::kClassID);
    if (material == nullptr || !HoldShader(*material, *shader, faults, path))
        return nullptr;
    material->SetName("Font Material");
    KestrumPropertySheet& saved = material->m_SavedProperties;
    saved.m_TexEnvs[FastPropertyName::Named("_MainTex")].m_Texture.SetInstanceID(glyphs.GetInstanceID());
    saved.m_Colors[FastPropertyName::Named("_TextureSampleAdd")] = ColorRGBAf(1.0f, 1.0f, 1.0f, 0.0f);
    return material;
}

bool HoldShader(Material& material, const Shader& shader, DescriptionFaults& faults, const std::string& path)
{
    rapidjson::Document field(rapidjson::kObjectType);
    field.AddMember("m_Shader", rapidjson::Value(rapidjson::kObjectType), field.GetAllocator());
    const int32_t shaderID = shader.GetInstanceID();
    const ResolveDescribedReference resolve = [shaderID](const Json&, const char*, const std::string&,
                                                         int32_t& instanceID) {
        instanceID = shaderID;
        return true;
    };
    return FillDescribedFields(material, field, nullptr, nullptr, resolve, faults, path);
}

bool ShaderNames::AddDescribed(const std::string& name, Shader& shader)
{
    return m_Shaders.emplace(name, &shader).second;
}

Shader* ShaderNames::Find(const std::string& name)
{
    if (const auto found = m_Shaders.find(name); found != m_Shaders.end())
        return found->second;
    Shader* engine = m_Engine.Find(name, m_File);
    if (engine != nullptr)
        m_Shaders.emplace(name, engine);
    return engine;
}

bool FillDescribedMaterial(Material& material, const Json& entry, ShaderNames& shaders,
                           const DescribedReferences& references, DescriptionFaults& faults, const std::string& path)
{
    bool filled = true;
    if (entry.HasMember("shader"))
    {
        const std::string shaderPath = JsonMemberPath(path, "shader");
        Shader* shader = nullptr;
        if (!entry["shader"].IsString())
            filled = faults.Add(shaderPath, "must be the name of a shader, \"Sprites/Default\" say");
        else if ((shader = shaders.Find(entry["shader"].GetString())) == nullptr)
            filled = faults.Add(shaderPath, std::string("no shader is named \"") + entry["shader"].GetString() + "\"");
        else
            filled = HoldShader(material, *shader, faults, shaderPath);
    }
    if (!entry.HasMember("properties"))
        return filled;
    const Json& properties = entry["properties"];
    const std::string propertiesPath = JsonMemberPath(path, "properties");
    if (!properties.IsObject())
        return faults.Add(propertiesPath, "must be an object of property values by name");
    for (const auto& property : properties.GetObject())
        filled = AddProperty(material, property.name.GetString(), property.value, references,
                             JsonMemberPath(propertiesPath, property.name.GetString()), faults) &&
                 filled;
    return filled;
}
