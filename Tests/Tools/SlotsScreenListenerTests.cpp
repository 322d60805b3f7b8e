// The slots' screen of the game and the prefabs its panel fills itself with: every button's listener
// names a method its target component has in the form a stored listener binds (an instance method
// without arguments), else the button does nothing when the player presses it.

#include "Platform/Corvane/Metadata.h"
#include "Platform/Corvane/TypeNames.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tools/kestrum-datagen/DescriptionJson.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace slots_screen_listener_tests
{
std::string GameFile(const char* name)
{
    return kestrum::test::ReadWholeFile((std::filesystem::path(KESTRUM_SAMPLES_DIR) / "Game" / name).string());
}

// Every listener of every button under the object, each checked against its target's class.
int CheckListeners(const rapidjson::Value& object)
{
    int checked = 0;
    if (object.HasMember("components"))
        for (const rapidjson::Value& component : object["components"].GetArray())
        {
            if (!component.HasMember("m_OnClick"))
                continue;
            for (const rapidjson::Value& listener : component["m_OnClick"].GetArray())
            {
                const std::string className = listener["target"]["component"].GetString();
                const std::string method = listener["method"].GetString();
                SCOPED_TRACE(std::string(object["name"].GetString()) + ": " + className + "." + method);
                ++checked;
                const corvane::Class* klass = corvane::FindClassByTypeName(className.c_str());
                const corvane::Method* found =
                    klass != nullptr ? klass->FindMethodInHierarchy(method.c_str(), 0) : nullptr;
                EXPECT_NE(found, nullptr) << "no such class or method";
                EXPECT_TRUE(found == nullptr || !found->IsStatic()) << "a stored listener binds no static method";
            }
        }
    if (object.HasMember("children"))
        for (const rapidjson::Value& child : object["children"].GetArray())
            checked += CheckListeners(child);
    return checked;
}

class SlotsScreenListenerTest : public kestrum::test::GameFixture
{
};

TEST_F(SlotsScreenListenerTest, EveryButtonOfTheSlotsScreenNamesAMethodItsListenerBinds)
{
    std::string error;
    rapidjson::Document screen;
    ASSERT_TRUE(ParseDescriptionJson(GameFile("Screens/SlotsScreen.json"), screen, error)) << error;
    int checked = 0;
    for (const rapidjson::Value& object : screen["objects"].GetArray())
        checked += CheckListeners(object);
    EXPECT_EQ(checked, 2) << "the close and the new slot's buttons";
    rapidjson::Document game;
    ASSERT_TRUE(ParseDescriptionJson(GameFile("Game.json"), game, error)) << error;
    EXPECT_EQ(CheckListeners(game["prefabs"]["Prefabs/SlotEntry"]), 1) << "a sigil's button";
}
}
