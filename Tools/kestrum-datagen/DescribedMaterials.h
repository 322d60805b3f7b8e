#pragma once

#include <rapidjson/document.h>

#include <map>
#include <string>

class DataFolderWriter;
class DescribedReferences;
class DescriptionFaults;
class Material;
class Shader;
class StoredEngineShaders;
class Texture2D;

// The shaders a material may name: those the description makes and the engine's own ("Sprites/
// Default", "UI/Default" and the others the player builds from its own text). An engine shader a
// material names is stored once with its compiled programs (in the built-in resources when they
// hold it already, else in the file); the player parses it on load.
class ShaderNames
{
public:
    ShaderNames(StoredEngineShaders& engine, const char* file) : m_Engine(engine), m_File(file) {}

    // A shader of the description by its declared name; false when the name is taken.
    bool AddDescribed(const std::string& name, Shader& shader);
    // The described shader of the name, else the engine's own stored on first use; null when
    // neither knows the name.
    Shader* Find(const std::string& name);

private:
    StoredEngineShaders& m_Engine;
    const char* m_File;
    std::map<std::string, Shader*> m_Shaders;
};

// The default material of a dynamic font: the UI shader sampling the font's alpha-only glyph
// texture, white added before the vertex colour multiplies; null (after a fault at path) when
// the UI shader is missing.
Material* NewFontMaterial(DataFolderWriter& writer, Texture2D& glyphs, ShaderNames& shaders, DescriptionFaults& faults,
                          const std::string& path);

// Sets the material's shader field through the material's own transfer.
bool HoldShader(Material& material, const Shader& shader, DescriptionFaults& faults, const std::string& path);
// A material's "shader": NAME and "properties": {"_Color": [r, g, b, a], "_Cutoff": 0.5,
// "_MainTex": {"asset": PATH} or null}, kept as the material's saved properties. Faults are
// recorded at path; false then.
bool FillDescribedMaterial(Material& material, const rapidjson::Value& entry, ShaderNames& shaders,
                           const DescribedReferences& references, DescriptionFaults& faults, const std::string& path);
