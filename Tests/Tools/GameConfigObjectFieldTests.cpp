// The game configuration's description names prefabs and assets of the scene description in its
// engine-object fields: an enemy look's body is a prefab by its path, and a path that names
// nothing, or an object of the wrong kind, is refused with the field's path.

#include "Game/Model/Configuration/EnemySettings.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Common/EnemyVisual.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/GameDataTestSupport.h"
#include "Tools/kestrum-datagen/GameConfigDescription.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class GameConfigObjectFieldTest : public kestrum::test::GameDataTest
{
protected:
    void SetUp() override
    {
        GameDataTest::SetUp();
        m_Slime = New<KestrumEngine::GameObject>();
        m_Pivot = New<KestrumEngine::Transform>();
    }
    // A configuration with one enemy look whose body is described by body.
    static std::string WithBody(const std::string& body)
    {
        return R"({"heroCatalog": {"definitions": []},
                   "enemySettings": {"visuals": [{"key": "enemy_slime", "prefab": )" +
               body + "}]}}";
    }
    // Reads into a new configuration, the prefab "Resources/Enemies/Slime" and the transform
    // "Resources/Enemies/Pivot" being the only objects found; the error when refused.
    std::string Read(const std::string& text, bool withFinder = true)
    {
        m_Root = New<GameConfig>();
        std::string error;
        const FindDescribedObject find = [this](const std::string& path) -> corvane::Object* {
            if (path == "Resources/Enemies/Slime")
                return m_Slime;
            return path == "Resources/Enemies/Pivot" ? m_Pivot : nullptr;
        };
        const bool read = ReadGameConfigDescription(
            text, *m_Root, [](const corvane::Class& klass) { return corvane::NewObject(klass); }, error,
            withFinder ? find : FindDescribedObject());
        EXPECT_EQ(read, error.empty());
        return error;
    }
    EnemyVisual* OnlyLook() const
    {
        EXPECT_NE(m_Root->enemySettings, nullptr);
        EXPECT_EQ(m_Root->enemySettings->visuals->get_Length(), 1);
        return (*m_Root->enemySettings->visuals)[0];
    }

    GameConfig* m_Root = nullptr;
    KestrumEngine::GameObject* m_Slime = nullptr;
    KestrumEngine::Transform* m_Pivot = nullptr;
};

TEST_F(GameConfigObjectFieldTest, APrefabPathBecomesTheLooksBodyAndNullLeavesItEmpty)
{
    ASSERT_EQ(Read(WithBody(R"({"asset": "Resources/Enemies/Slime"})")), "");
    EXPECT_EQ(OnlyLook()->prefab, m_Slime);
    ASSERT_EQ(Read(WithBody("null")), "");
    EXPECT_EQ(OnlyLook()->prefab, nullptr);
}

TEST_F(GameConfigObjectFieldTest, ABodyThatNamesNothingOrTheWrongKindIsRefusedWithItsPath)
{
    const struct
    {
        const char* body;
        const char* error;
    } cases[] = {
        {R"({"asset": "Resources/Enemies/Bat"})",
         "enemySettings.visuals[0].prefab: \"Resources/Enemies/Bat\" names no prefab or asset of the description"},
        {R"({"asset": "Resources/Enemies/Pivot"})",
         "enemySettings.visuals[0].prefab: \"Resources/Enemies/Pivot\" is no GameObject"},
        {R"("Resources/Enemies/Slime")", "enemySettings.visuals[0].prefab: must be {\"asset\": \"Path\"} or null"},
        {R"({"asset": "Resources/Enemies/Slime", "component": "Transform"})",
         "enemySettings.visuals[0].prefab: must be {\"asset\": \"Path\"} or null"},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.body);
        EXPECT_EQ(Read(WithBody(entry.body)), entry.error);
    }
}

TEST_F(GameConfigObjectFieldTest, WithoutAFinderAnEngineObjectFieldCannotBeDescribed)
{
    EXPECT_NE(Read(WithBody(R"({"asset": "Resources/Enemies/Slime"})"), false).find("cannot be described"),
              std::string::npos);
}
}
