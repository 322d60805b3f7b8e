// The game configuration's gain settings as a description gives them: the art of a tier is any
// asset of the description, and the label prefab, a prefab path, stands for its gain label.

#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Scenes/Views/GainSettings.h"
#include "Game/Views/Scenes/Views/GainLabel.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/Support/GameFixture.h"
#include "Tools/kestrum-datagen/GameConfigDescription.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Feeds descriptions to ReadGameConfigDescription with a small hand-made set of assets in place of
// a built game. The two game objects differ in one respect that matters: m_Label carries a
// GainLabel and m_Plain does not, so one is accepted as the label prefab and the other refused.
class GameConfigGainSettingsTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        // The base is set up first and torn down last, so the objects made here are created and
        // destroyed while its set-up is in force.
        GameFixture::SetUp();
        m_Coin = KestrumEngine::Sprite::Create(KestrumEngine::Texture2D::New(2, 2), KestrumEngine::Rect(0, 0, 2, 2),
                                               KestrumEngine::Vector2(0.0f, 0.0f));
        m_Label = KestrumEngine::GameObject::New(corvane::String::New("GainLabel"));
        m_Plain = KestrumEngine::GameObject::New(corvane::String::New("Plain"));
        m_Label->AddComponent<GainLabel>();
    }
    void TearDown() override
    {
        KestrumEngine::Object::DestroyImmediate(m_Label);
        KestrumEngine::Object::DestroyImmediate(m_Plain);
        GameFixture::TearDown();
    }
    // The argument is JSON, not a bare path, and goes in unescaped, so a caller passes the whole
    // {"asset": PATH} object.
    static std::string WithLabel(const std::string& prefab)
    {
        return R"({"heroCatalog": {"definitions": []},
                   "gainSettings": {"tiers": [{"art": {"asset": "Sprites/Coin"}, "threshold": 100},
                                              {"art": null, "threshold": 1000}],
                                    "labelPrefab": )" +
               prefab + "}}";
    }
    // Reads into a new configuration; the error when refused.
    std::string Read(const std::string& text)
    {
        // A new configuration for each call keeps the result of one read out of the next.
        m_Root = KestrumEngine::ScriptableObject::CreateInstance<GameConfig>();
        std::string error;
        // The return type is spelled out because the branches return pointers to different
        // classes, which the lambda could not deduce. A path that is not listed gives null, which
        // the reader reports as naming no prefab or asset.
        const FindDescribedObject find = [this](const std::string& path) -> corvane::Object* {
            if (path == "Sprites/Coin")
                return m_Coin;
            if (path == "Resources/Effects/GainLabel")
                return m_Label;
            return path == "Resources/Effects/Plain" ? m_Plain : nullptr;
        };
        const bool read = ReadGameConfigDescription(
            text, *m_Root, [](const corvane::Class& klass) { return corvane::NewObject(klass); }, error, find);
        // Success and an empty error must go together, so callers can judge a read by the returned
        // text alone.
        EXPECT_EQ(read, error.empty());
        return error;
    }

    GameConfig* m_Root = nullptr;
    KestrumEngine::Sprite* m_Coin = nullptr;
    KestrumEngine::GameObject* m_Label = nullptr;
    KestrumEngine::GameObject* m_Plain = nullptr;
};

TEST_F(GameConfigGainSettingsTest, TheTiersArtIsAnAssetAndThePrefabStandsForItsLabel)
{
    ASSERT_EQ(Read(WithLabel(R"({"asset": "Resources/Effects/GainLabel"})")), "");
    GainSettings* settings = m_Root->gainSettings;
    ASSERT_NE(settings, nullptr);
    // The length is asserted before the tiers are indexed below.
    ASSERT_EQ(settings->tiers->get_Length(), 2);
    EXPECT_EQ((*settings->tiers)[0]->art, m_Coin);
    EXPECT_EQ((*settings->tiers)[1]->art, nullptr);
    // An amount of 50 lies under the first threshold of 100 and still gets the first tier's art.
    EXPECT_EQ(settings->GetTierArt(50.0), m_Coin);
    // The description names the game object, but the field holds the GainLabel component found on
    // it.
    EXPECT_EQ(settings->labelPrefab, m_Label->GetComponent<GainLabel>());
}

TEST_F(GameConfigGainSettingsTest, APrefabWithoutTheLabelOrAPathToNothingIsRefused)
{
    // Three different refusals: a game object that lacks the component, an asset that is not a
    // game object at all, and a path the lookup does not know. Each has its own wording.
    const struct
    {
        const char* prefab;
        const char* error;
    } cases[] = {
        {R"({"asset": "Resources/Effects/Plain"})",
         "gainSettings.labelPrefab: \"Resources/Effects/Plain\" has no GainLabel"},
        {R"({"asset": "Sprites/Coin"})", "gainSettings.labelPrefab: \"Sprites/Coin\" is no GainLabel"},
        {R"({"asset": "Resources/Effects/None"})",
         "gainSettings.labelPrefab: \"Resources/Effects/None\" names no prefab or asset of the description"},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.prefab);
        EXPECT_EQ(Read(WithLabel(entry.prefab)), entry.error);
    }
}
}
