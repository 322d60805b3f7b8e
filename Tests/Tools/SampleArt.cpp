/*
 * Lets tests use the shared sample art from descriptions in temporary folders. Two helpers work on
 * path text alone, to name the samples and to widen the builder's root; the other two supply
 * sprite paths and a finder that answers them with sprite objects.
 */
#include "Tests/Tools/SampleArt.h"

#include "Platform/Corvane/Metadata.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tools/kestrum-datagen/DescriptionJson.h"

#include <map>
#include <memory>

namespace kestrum::test
{
std::string SamplesSeenFrom(const std::string& folder)
{
    // One "../" for each slash: "/tmp/a" gives "../../", whose last slash is cut because the
    // samples' absolute path brings its own.
    std::string climb;
    for (char c : folder)
        climb += c == '/' ? "../" : "";
    return climb.substr(0, climb.size() - 1) + KESTRUM_SAMPLES_DIR;
}

std::string DataGenReachingSamples(const std::string& folder)
{
    const std::string samples = KESTRUM_SAMPLES_DIR;
    size_t common = 0;
    for (size_t i = 0; i < folder.size() && i < samples.size() && folder[i] == samples[i]; ++i)
    {
        // Only a shared slash moves the mark, so "/work/sum" and "/work/samples" share "/work",
        // not "/work/s".
        if (folder[i] == '/')
            common = i;
    }
    const std::string tree = common == 0 ? "/" : folder.substr(0, common);
    return std::string(KESTRUM_DATAGEN_PROGRAM) + " --root '" + tree + "'";
}

std::set<std::string> SampleArtSpritePaths()
{
    // Parsed by the builder's own reader, whose copy of the JSON parser the sanitizer build makes
    // without the pointer-overflow check that the parser's stacks trip; a copy made here would be
    // the checked one.
    rapidjson::Document art;
    std::string error;
    std::set<std::string> paths;
    if (!ParseDescriptionJson(ReadWholeFile(std::string(KESTRUM_SAMPLES_DIR) + "/Art/GameArt.json"), art, error) ||
        !art.IsObject() || !art.HasMember("assets") || !art["assets"].IsObject())
        return paths;
    const rapidjson::Value& assets = art["assets"];
    for (const auto& asset : assets.GetObject())
    {
        const rapidjson::Value& value = asset.value;
        if (value.IsObject() && value.HasMember("class") && value["class"] == "Sprite")
            paths.insert(asset.name.GetString());
    }
    return paths;
}

FindDescribedObject SpriteFinder(const std::set<std::string>& paths)
{
    // Held by shared pointer so that copies of the finder hand out the same sprites.
    auto made = std::make_shared<std::map<std::string, corvane::Object*>>();
    return [paths, made](const std::string& path) -> corvane::Object* {
        if (paths.count(path) == 0)
            return nullptr;
        // A reference into the map, so the sprite made below is stored for the next call.
        corvane::Object*& sprite = (*made)[path];
        if (sprite == nullptr)
            sprite = corvane::NewObject(corvane::ClassOf<KestrumEngine::Sprite>());
        return sprite;
    };
}
}
