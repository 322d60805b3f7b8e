// The texts the game data names by key (the names and descriptions of heroes, items, sigils,
// currencies, picks, quests and bonuses): a key without its text shows as the key itself, as a
// quest's "Use item_gate_key 3 times" did.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Tools/GameLanguageTable.h"
#include "Tools/kestrum-datagen/DescriptionJson.h"

#include <gtest/gtest.h>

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

    ASSERT_TRUE(kestrum::test::LoadGameLanguageTable());
    for (const auto& [field, key] : keys)
    {
        SCOPED_TRACE(field + ": " + key);
        kestrum::test::ExpectTextInEveryLanguage(key);
    }
}
}
