// The data builder's asset kinds that name others by name or by file: materials with their shader
// and saved properties, read back after the player's start-up in a child process, and refused
// line by line when they name what does not exist.

#include "Runtime/ObjectModel/GameObjects/FindGameObjects.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Player/Lifecycle/PlayerStartup.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Tools/LoadedDataFolder.h"
#include "Tests/Tools/SceneLanguageBuilds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <sys/stat.h>

namespace
{
using kestrum::test::BuildDescription;
using kestrum::test::Built;
using kestrum::test::DataFolderOf;
using kestrum::test::Exists;
using kestrum::test::FaultLinesOf;
using kestrum::test::LoadedDataFolder;
using kestrum::test::TemporaryFolder;

const char kDot[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="2" height="2"><rect width="2" height="2" fill="#ff0000"/></svg>)";

// A shader of our own text: one property, one pass that writes no depth.
const char kGlow[] = R"(Shader "Custom/Glow" {
Properties { _Strength ("Strength", Float) = 2 }
SubShader { Pass { ZWrite Off } }
Fallback Off
})";

// Two materials of the engine's sprite shader (which is stored once), one of its canvas shader and
// one of a described shader, held by a renderer of the scene.
const char kMaterials[] = R"({"scenes": ["a"], "assets": {
    "Textures/Dot": {"class": "Texture2D", "image": "dot.svg"},
    "Materials/Glowing": {"class": "Material", "shader": "Custom/Glow", "properties": {"_Strength": 3}},
    "Shaders/Glow": {"class": "Shader", "file": "Shaders/Glow.shader"},
    "Materials/Tint": {"class": "Material", "shader": "Sprites/Default", "m_CustomRenderQueue": 3100,
                       "properties": {"_Color": [1, 0.5, 0.25, 1], "_Cutoff": 0.5, "_Rim": [0, 1, 0],
                                      "_MainTex": {"asset": "Textures/Dot"}, "_AlphaTex": null}},
    "Materials/Again": {"class": "Material", "shader": "Sprites/Default"},
    "Materials/Canvas": {"class": "Material", "shader": "UI/Default"}},
  "objects": [{"name": "Box", "components": [{"class": "MeshRenderer", "m_Materials": [
      {"asset": "Materials/Tint"}, {"asset": "Materials/Again"}, {"asset": "Materials/Canvas"},
      {"asset": "Materials/Glowing"}]}]}]})";

Built BuildMaterials(const TemporaryFolder& folder)
{
    kestrum::test::WriteWholeFile(folder.Path() + "/dot.svg", kDot);
    mkdir((folder.Path() + "/Shaders").c_str(), 0755);
    kestrum::test::WriteWholeFile(folder.Path() + "/Shaders/Glow.shader", kGlow);
    return BuildDescription(folder, kMaterials);
}

std::string ColorText(const ColorRGBAf& color)
{
    std::ostringstream text;
    text << color.r << " " << color.g << " " << color.b << " " << color.a;
    return text.str();
}

FastPropertyName Property(const char* name)
{
    return FastPropertyName(FastPropertyName::LookupOrRegister(name));
}

// What the loaded materials fail to hold, one line each; empty when everything reads back.
std::string CheckMaterials(const std::string& dataFolder)
{
    LoadedDataFolder player(dataFolder);
    if (!player.Started() || !PlayerStartFirstScene())
        return "the player did not start on the data folder";
    Kestrum::GameObject* box = FindGameObjectByPath("/Box");
    const auto* renderer = box != nullptr ? box->QueryComponent<MeshRenderer>() : nullptr;
    if (renderer == nullptr || renderer->GetMaterialCount() != 4)
        return "the renderer or its materials are missing";
    Material* materials[4];
    for (int32_t i = 0; i < 4; ++i)
    {
        materials[i] = dynamic_cast<Material*>(InstanceIDToObject(renderer->GetMaterial(i)));
        if (materials[i] == nullptr)
            return "material " + std::to_string(i) + " did not load";
    }
    Material& tint = *materials[0];
    const KestrumPropertySheet& saved = tint.m_SavedProperties;
    const auto texture = saved.m_TexEnvs.find(Property("_MainTex"));
    const auto alpha = saved.m_TexEnvs.find(Property("_AlphaTex"));
    const Texture* dot = texture != saved.m_TexEnvs.end() ? texture->second.m_Texture.Deref() : nullptr;
    const auto named = [](const Material& material) {
        const int32_t id = material.GetShaderInstanceID();
        const auto* shader = dynamic_cast<Shader*>(InstanceIDToObject(id));
        return shader != nullptr ? std::string(shader->GetName()) : "no shader (" + std::to_string(id) + ")";
    };
    const auto* glow = dynamic_cast<Shader*>(InstanceIDToObject(materials[3]->GetShaderInstanceID()));
    const struct
    {
        const char* kind;
        std::string expected;
        std::string actual;
    } rows[] = {
        {"the sprite material's shader", "Sprites/Default", named(tint)},
        {"the canvas material's shader", "UI/Default", named(*materials[2])},
        {"one stored sprite shader", "same",
         tint.GetShaderInstanceID() == materials[1]->GetShaderInstanceID() ? "same" : "two"},
        {"a colour", "1 0.5 0.25 1", ColorText(saved.m_Colors.at(Property("_Color")))},
        {"a colour of three", "0 1 0 1", ColorText(saved.m_Colors.at(Property("_Rim")))},
        {"a number", "0.5", std::to_string(saved.m_Floats.at(Property("_Cutoff"))).substr(0, 3)},
        {"a texture", "Dot", dot != nullptr ? dot->GetName() : "none"},
        {"no texture", "0",
         alpha != saved.m_TexEnvs.end() ? std::to_string(alpha->second.m_Texture.GetInstanceID()) : "not saved"},
        {"a field beside the shader", "3100", std::to_string(tint.GetCustomRenderQueue())},
        {"the described shader", "Custom/Glow", named(*materials[3])},
        {"the described shader's text", kGlow, glow != nullptr ? glow->GetScript().c_str() : "none"},
        {"a property of the described shader", "3",
         std::to_string(materials[3]->m_SavedProperties.m_Floats.at(Property("_Strength"))).substr(0, 1)},
    };
    std::string failures;
    for (const auto& row : rows)
    {
        if (row.expected != row.actual)
            failures += std::string(row.kind) + ": expected " + row.expected + ", read " + row.actual + "\n";
    }
    return failures;
}

TEST(SceneLanguageAssetDeathTest, AMaterialReachesThePlayerWithItsNamedShaderAndProperties)
{
    TemporaryFolder folder;
    const Built built = BuildMaterials(folder);
    ASSERT_EQ(built.run.exitStatus, 0) << built.run.errors;
    const std::string dataFolder = built.dataFolder;
    EXPECT_EXIT(
        {
            const std::string failures = CheckMaterials(dataFolder);
            std::fprintf(stderr, "%s\n", failures.empty() ? "the materials hold" : failures.c_str());
            std::_Exit(failures.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "the materials hold");
}

TEST(SceneLanguageAssetTest, TheSameMaterialsBuildTheSameBytesTwice)
{
    TemporaryFolder first;
    TemporaryFolder second;
    ASSERT_EQ(BuildMaterials(first).run.exitStatus, 0);
    ASSERT_EQ(BuildMaterials(second).run.exitStatus, 0);
    for (const char* file : {"sharedobjects0.assets", "level0"})
    {
        SCOPED_TRACE(file);
        EXPECT_EQ(kestrum::test::ReadWholeFile(DataFolderOf(first) + "/" + file),
                  kestrum::test::ReadWholeFile(DataFolderOf(second) + "/" + file));
    }
}

TEST(SceneLanguageAssetTest, BadMaterialsAndShadersAreRefusedOneLinePerFault)
{
    const struct
    {
        const char* name;
        std::string assets;
        std::string lines;
    } rows[] = {
        {"an unknown shader", R"("M": {"class": "Material", "shader": "Nope/Shiny"})",
         "assets.M.shader: no shader is named \"Nope/Shiny\"\n"},
        {"a shader that is not a name", R"("M": {"class": "Material", "shader": 4})",
         "assets.M.shader: must be the name of a shader, \"Sprites/Default\" say\n"},
        {"properties that are not an object", R"("M": {"class": "Material", "properties": [1]})",
         "assets.M.properties: must be an object of property values by name\n"},
        {"a property of no kind, and a colour of a text",
         R"("M": {"class": "Material", "properties": {"_Flag": true, "_Color": [1, "red", 0]}})",
         "assets.M.properties._Flag: must be a number, a colour [r, g, b, a] or a texture {\"asset\": PATH} or "
         "null\nassets.M.properties._Color[1]: must be a number\n"},
        {"a texture that is not there", R"("M": {"class": "Material", "properties": {"_MainTex": {"asset": "T"}}})",
         "assets.M.properties._MainTex: no asset at \"T\"\n"},
        {"shader text that does not parse", R"("S": {"class": "Shader", "file": "bad.shader"})",
         "assets.S.file: FOLDER/bad.shader:2: Parse error: syntax error\n"},
        {"a shader without its file", R"("S": {"class": "Shader"})",
         "assets.S.file: a shader needs its \"file\", the path of its shader text\n"},
        {"a missing shader file", R"("S": {"class": "Shader", "file": "none.shader"})",
         "assets.S.file: FOLDER/none.shader cannot be read: No such file or directory\n"},
        {"two shaders of one name",
         R"("S": {"class": "Shader", "file": "glow.shader"}, "T": {"class": "Shader", "file": "glow.shader"})",
         "assets.T.file: another described shader is named \"Custom/Glow\"\n"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        TemporaryFolder folder;
        kestrum::test::WriteWholeFile(folder.Path() + "/bad.shader",
                                      "Shader \"Broken\" {\nProperties { _X (\"X\", Float) = }\n}");
        kestrum::test::WriteWholeFile(folder.Path() + "/glow.shader", kGlow);
        const Built built =
            BuildDescription(folder, R"({"scenes": ["a"], "objects": [], "assets": {)" + row.assets + "}}");
        EXPECT_EQ(built.run.exitStatus, 1);
        std::string expected;
        std::istringstream lines(row.lines);
        for (std::string line; std::getline(lines, line);)
        {
            if (const size_t at = line.find("FOLDER"); at != std::string::npos)
                line.replace(at, 6, folder.Path());
            expected += folder.Path() + "/scene.json: " + line + "\n";
        }
        EXPECT_EQ(FaultLinesOf(built.run.errors, folder.Path() + "/scene.json"), expected);
        EXPECT_FALSE(Exists(built.dataFolder));
    }
}
}
