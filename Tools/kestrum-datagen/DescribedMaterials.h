#pragma once

#include <rapidjson/document.h>

#include <map>
#include <string>

class DataFolderWriter;
class DescribedReferences;
class DescriptionFaults;
class Material;
class Shader;

// The shaders a material may name: those the description makes and the engine's own ("Sprites/
// Default", "UI/Default" and the others the player builds from its own text). An engine shader a
// material names is stored once, as a shader of that text in the shared assets; the player parses
// it on load. The engine does not store compiled programs, so a stored shader reads back with its
// name, properties and passes but draws as the error shader until it does.
class ShaderNames
{
public:
    ShaderNames(DataFolderWriter& writer, const char* file) : m_Writer(writer), m_File(file) {}

    // A shader of the description by its declared name; false when the name is taken.
    bool AddDescribed(const std::string& name, Shader& shader);
    // The described shader of the name, else the engine's own stored on first use; null when
    // neither knows the name.
    Shader* Find(const std::string& name);

private:
    DataFolderWriter& m_Writer;
    const char* m_File;
    std::map<std::string, Shader*> m_Shaders;
};

// A material's "shader": NAME and "properties": {"_Color": [r, g, b, a], "_Cutoff": 0.5,
// "_MainTex": {"asset": PATH} or null}, kept as the material's saved properties. Faults are
// recorded at path; false then.
bool FillDescribedMaterial(Material& material, const rapidjson::Value& entry, ShaderNames& shaders,
                           const DescribedReferences& references, DescriptionFaults& faults, const std::string& path);
