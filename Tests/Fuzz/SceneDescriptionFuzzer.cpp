// The data builder's scene descriptions from any bytes. A description is refused with a reason
// or accepted within the builder's limits (a hierarchy no deeper than the JSON depth allows, with
// its prefab instances expanded too; layer numbers the tag manager has; one scene entry per name;
// graphics APIs the player knows), and the bundle information it carries is written as a file
// the player reads back to the same keys and values. The same bytes read as a scene file of the
// description are refused with a reason or give objects within the same limits. Read as a file's
// text, they are refused with the place of a NUL byte or a partial byte-order mark, or kept without
// either; laid as a layer over a description, they give JSON no deeper than the builder reads, or
// are refused with a reason.
//
// Input: the JSON text.

#include "Classes/UI/BundleInfoFile.h"
#include "Tests/Fuzz/FuzzTarget.h"
#include "Tools/kestrum-datagen/BundleInfoWriter.h"
#include "Tools/kestrum-datagen/DescriptionFiles.h"
#include "Tools/kestrum-datagen/DescriptionJson.h"
#include "Tools/kestrum-datagen/SceneDescription.h"

#include <fstream>
#include <sstream>
#include <string>

using kestrum::fuzz::Bytes;
using kestrum::fuzz::Require;

namespace
{
// Each level of the hierarchy takes two levels of JSON (an object and its "children" array).
constexpr int kMaxHierarchyDepth = 32;

// As a file's text: refused exactly when it holds a NUL byte or starts with part of a byte-order
// mark. As a layer over a description: laid, giving JSON the builder reads again, or refused.
void CheckAsFileTextAndLayer(const std::string& json)
{
    const auto isMarkByte = [](char byte) { return byte == '\xEF' || byte == '\xBB' || byte == '\xBF'; };
    const bool partialMark = !json.starts_with("\xEF\xBB\xBF") && !json.empty() && isMarkByte(json[0]);
    const bool nul = json.find('\0') != std::string::npos;
    std::string text = json;
    std::string reason;
    Require(CheckDescriptionText(text, reason) == !(partialMark || nul));
    std::string base = R"({"a": 1})";
    std::string error;
    if (!LayDescriptionMembers(base, json, error))
    {
        Require(!error.empty());
        return;
    }
    rapidjson::Document laid;
    Require(ParseDescriptionJson(base, laid, error));
}

int HierarchyDepth(const std::vector<GameObjectDescription>& objects)
{
    int deepest = 0;
    for (const GameObjectDescription& object : objects)
        deepest = std::max(deepest, 1 + HierarchyDepth(object.children));
    return deepest;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string json(reinterpret_cast<const char*>(data), size);
    CheckAsFileTextAndLayer(json);
    SceneDescription description;
    std::string error;
    if (!ParseSceneDescription(json, description, error))
    {
        Require(!error.empty());
        return 0;
    }
    Require(HierarchyDepth(description.objects) <= kMaxHierarchyDepth);
    for (const PrefabDescription& prefab : description.prefabs)
        Require(HierarchyDepth({prefab.root}) <= kMaxHierarchyDepth);
    Require(description.sceneFiles.size() == description.scenes.size() && !description.scenes.empty());
    for (int32_t api : description.graphicsAPIs)
        Require(api == kGraphicsAPIOpenGLES3 || api == kGraphicsAPIOpenGLES2);
    for (const LayerDescription& layer : description.layers)
        Require(layer.index >= 0 && layer.index <= 31);
    SceneFileDescription scene;
    std::string sceneError;
    if (ParseSceneFile(json, description, scene, sceneError))
        Require(HierarchyDepth(scene.objects) <= kMaxHierarchyDepth);
    else
        Require(!sceneError.empty());
    BundleInfoDictionary read;
    std::string readError;
    Require(ParseBundleInfo(WriteBundleInfo(description.bundleInfo), read, readError));
    Require(read == description.bundleInfo);
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    std::ifstream sample(KESTRUM_SAMPLE_SCENE, std::ios::binary);
    std::ostringstream text;
    text << sample.rdbuf();
    const std::string json = text.str();
    seeds.Add("sample-scene", Bytes(json.begin(), json.end()));
    const std::string small =
        R"({"scenes": ["a"], "objects": [{"name": "x & <y>", "children": [{"name": "z"}]}],)"
        R"( "bundleInfo": {"Key": "a \"quoted\" <text> & more", "Numbers": 42, "List": ["one", ""]}})";
    seeds.Add("escapes", Bytes(small.begin(), small.end()));
    const std::string language =
        R"({"scenes": ["a", {"name": "b", "file": "b.json"}], "graphicsAPIs": ["OpenGLES3"],)"
        R"( "prefabs": {"P": {"name": "P", "children": [{"prefab": "Q"}]}, "Q": {"name": "Q"}},)"
        R"( "assets": {"T": {"class": "Texture2D", "image": "a.svg"}},)"
        R"( "objects": [{"prefab": "P", "name": "p", "overrides": {"Q": {"active": false}}},)"
        R"( {"name": "r", "rect": {"size": [1, 2]}, "rotation": [0, 90, 0],)"
        R"( "components": [{"class": "SpriteRenderer", "m_Sprite": {"asset": "S"}}, {"script": "A.B", "x": [1]}]}]})";
    seeds.Add("language", Bytes(language.begin(), language.end()));
}
