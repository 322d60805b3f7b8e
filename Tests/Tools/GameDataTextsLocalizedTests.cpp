// The texts the game data names by key (the names and descriptions of heroes, items, sigils,
// currencies, picks, quests and bonuses): a key without its text shows as the key itself, as a
// quest's "Use item_gate_key 3 times" did.

#include "Game/Model/Presentation/Localization.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tools/kestrum-datagen/DescriptionJson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace game_data_texts_localized_tests
{
std::string SampleFile(const std::string& path)
{
    return kestrum::test::ReadWholeFile((std::filesystem::path(KESTRUM_SAMPLES_DIR) / path).string());
}

// The members that name a text; the others ending in "Key" name an enemy's look or a currency.
const std::set<std::string> kTextKeyFields = {"nameKey",      "nameKeyAlt",    "descriptionKey", "DescriptionKey",
                                              "firstTextKey", "secondTextKey", "bannerKey"};

// Each text key of the value, with the member that holds it.
void CollectKeys(const rapidjson::Value& value, std::vector<std::pair<std::string, std::string>>& keys)
{
    if (value.IsArray())
        for (const rapidjson::Value& item : value.GetArray())
            CollectKeys(item, keys);
    if (!value.IsObject())
        return;
    for (const auto& member : value.GetObject())
    {
        const std::string name = member.name.GetString();
        if (member.value.IsString() && kTextKeyFields.count(name) && member.value.GetStringLength() > 0)
            keys.emplace_back(name, member.value.GetString());
        CollectKeys(member.value, keys);
    }
}

class GameDataTextsLocalizedTest : public kestrum::test::GameFixture
{
};

TEST_F(GameDataTextsLocalizedTest, EveryTextKeyOfTheGameDataHasItsTextInEveryLanguage)
{
    rapidjson::Document data;
    std::string error;
    ASSERT_TRUE(ParseDescriptionJson(SampleFile("GameData/GameData.json"), data, error)) << error;
    std::vector<std::pair<std::string, std::string>> keys;
    CollectKeys(data, keys);
    ASSERT_GE(keys.size(), 100u) << "the tables' names and descriptions";

    const std::string table = SampleFile("Game/Texts/Localization.csv");
    auto* bytes = corvane::Array<uint8_t>::New(static_cast<int32_t>(table.size()));
    std::copy(table.begin(), table.end(), bytes->begin());
    ASSERT_TRUE(Localization::LoadCSVBytes(bytes, false));
    Localization::Names* languages = Localization::get_KnownLanguages();
    ASSERT_GE(languages->get_Length(), 2);
    for (const auto& [field, key] : keys)
    {
        SCOPED_TRACE(field + ": " + key);
        corvane::String* keyText = corvane::String::New(key.c_str());
        EXPECT_TRUE(Localization::Exists(keyText));
        for (corvane::String* language : *languages)
        {
            Localization::set_Language(language);
            const std::string text = Localization::Get(keyText)->ToUtf8();
            EXPECT_FALSE(text.empty() || text == key) << language->ToUtf8();
        }
    }
}
}
