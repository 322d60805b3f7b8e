// Every button that a sample scene places under a canvas can be pressed: the canvas, or one that
// encloses it, carries the graphic raycaster that finds the button under a touch. A screen without
// one draws its buttons and ignores every press, so a player who opens it cannot close it again.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tools/kestrum-datagen/DescriptionJson.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
using kestrum::test::ReadWholeFile;

bool HasComponent(const rapidjson::Value& object, const char* name)
{
    if (!object.HasMember("components") || !object["components"].IsArray())
        return false;
    for (const rapidjson::Value& component : object["components"].GetArray())
    {
        for (const char* key : {"script", "class"})
        {
            if (component.IsObject() && component.HasMember(key) && component[key].IsString() && component[key] == name)
                return true;
        }
    }
    return false;
}

enum class Canvas
{
    kNone,
    kWithoutRaycaster,
    kWithRaycaster,
};

// Buttons below a canvas that no raycaster serves, as object paths. A button with no canvas above
// it is a template, placed under a canvas when it is made.
void CollectUnpressable(const rapidjson::Value& object, Canvas above, const std::string& path,
                        std::vector<std::string>& unpressable)
{
    if (!object.IsObject())
        return;
    const std::string here =
        path + "/" +
        (object.HasMember("name") && object["name"].IsString() ? object["name"].GetString() : std::string("?"));
    if (HasComponent(object, "Canvas") && above != Canvas::kWithRaycaster)
        above = HasComponent(object, "KestrumEngine.UI.GraphicRaycaster") ? Canvas::kWithRaycaster
                                                                          : Canvas::kWithoutRaycaster;
    if (above == Canvas::kWithoutRaycaster && HasComponent(object, "KestrumEngine.UI.Button"))
        unpressable.push_back(here);
    if (object.HasMember("children") && object["children"].IsArray())
    {
        for (const rapidjson::Value& child : object["children"].GetArray())
            CollectUnpressable(child, above, here, unpressable);
    }
}

TEST(SampleButtonRaycastTest, EveryButtonUnderACanvasIsServedByARaycaster)
{
    int scenes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(KESTRUM_SAMPLES_DIR))
    {
        if (entry.path().extension() != ".json")
            continue;
        rapidjson::Document description;
        std::string error;
        if (!ParseDescriptionJson(ReadWholeFile(entry.path().string()), description, error) ||
            !description.IsObject() || !description.HasMember("objects") || !description["objects"].IsArray())
            continue;
        ++scenes;
        std::vector<std::string> unpressable;
        for (const rapidjson::Value& object : description["objects"].GetArray())
            CollectUnpressable(object, Canvas::kNone, "", unpressable);
        for (const std::string& button : unpressable)
            ADD_FAILURE() << entry.path().string() << ": " << button << " is under a canvas without a raycaster";
    }
    EXPECT_GT(scenes, 100) << "the sample scenes were not found";
}
}
