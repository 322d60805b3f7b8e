// Every text of the game's language table that takes arguments, in every language, formatted with
// as many arguments as the code that shows it passes: no text may name an argument its callers do
// not give (which logs a format error and shows the raw text), and every text with placeholders
// must be known here, so a new one is checked too.

#include "Game/Model/Presentation/Localization.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tools/kestrum-datagen/DescriptionJson.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace localized_text_arguments_tests
{
// The number of arguments the callers of each text pass. The texts of the stat rows are described
// with the nine arguments every row text gets; the others take what their one caller gives.
const std::map<std::string, int> kArgumentsPassed = {
    {"stage.describe", 6},
    {"boss.difficulty", 1},
    {"grant.amount", 1},
    {"grant.next", 1},
    {"free_reward_countdown", 1},
    {"tap_promotion_next", 1},
    {"tap_upgrade.damage", 2},
    {"tap_upgrade.next_promotion", 2},
    {"HeroList.Damage", 2},
    {"coin_label_form", 1},
    {"coin_label_plain", 1},
    {"HeroList.UnlockAtStage", 1},
    {"HeroList.Level", 1},
    {"HeroProgress.NextBonus", 1},
    {"HeroProgress.Milestone", 2},
    {"HeroTier.Multiplier", 1},
    {"HeroUnlock.Name", 1},
    {"HeroUnlock.Damage", 1},
    {"HeroUnlock.DamageSpecial", 1},
    {"bonus_keyed", 9},
    {"bonus_keyed_next", 9},
    {"bonus_tap_damage", 9},
    {"bonus_tap_damage_next", 9},
    {"bonus_hero_damage", 9},
    {"bonus_hero_damage_next", 9},
    {"bonus_tap_promotion", 9},
    {"bonus_tap_promotion_next", 9},
    {"bonus_critical_chance", 9},
    {"bonus_critical_chance_next", 9},
    {"bonus_gold_find", 9},
    {"bonus_gold_find_next", 9},
    {"bonus_upgrade_discount", 9},
    {"bonus_upgrade_discount_next", 9},
    {"bonus_boss_damage", 9},
    {"bonus_boss_damage_next", 9},
    {"remote_player.highest_count", 1},
    {"remote_player.stage", 1},
    {"quests.intro.message", 1},
    {"offer.duration", 1},
    {"offer.next_pair", 1},
    {"challenge.announcement", 1},
    {"run.remaining", 1},
    {"task_reach_stage", 4},
    {"task_raise_hero", 4},
    {"task_use_boost", 4},
    {"task_start_over", 4},
    {"task_open_chest", 4},
    {"task_collect_gift", 4},
    {"task_upgrade_item", 4},
    {"task_defeat_rare", 4},
    {"task_defeat_bosses", 4},
    {"task_hire_hero", 4},
    {"task_play_minutes", 4},
    {"challenge.card.title", 1},
    {"error.popup.body", 1},
    {"shop.offer.shock", 1},
    {"shop.offer.freeze", 1},
    {"shop.warp.day", 1},
    {"shop.warp.days", 1},
    {"timewarp.uses", 1},
    {"shop.boost.banner", 1},
    {"shop.boost.daily", 1},
    {"shop.balance", 1},
    {"warp.counter", 1},
    {"warp.results.title", 1},
    {"warp.button", 1},
    {"warp.tutorial.buttonCount", 1},
    {"grant_offer_price", 1},
    {"boost.ad.left", 1},
    {"pick_coin_pouch", 1},
    {"pick_gem_shard", 1},
    {"pick_power_scroll", 1},
    {"pick_hero_token", 1},
    {"entry.level", 1},
    {"entry.max_level", 1},
    {"entry.time_cap", 1},
    {"entry.reset.body", 1},
    {"offer.products.title", 1},
    {"guide.upgrade_cost", 1},
    {"guide.hero_hint", 1},
    {"guide.reach_stage", 1},
    {"welcomeBack.ad.left", 1},
    {"welcomeBack.statBonus", 1},
    {"welcomeBack.cap", 1},
    {"notification_collection_almost_ready", 1},
    {"notification_collection_ready", 1},
    {"notification_earnings", 1},
    {"notification_earnings_capped", 1},
    {"notification_best_milestone", 1},
    {"notification_upgrade_8h", 1},
    {"notification_upgrade_3h", 1},
    {"notification_challenge", 2},
    {"resetOffer.lastRun", 1},
    {"reset.locked.message", 1},
    {"slots.requirement", 1},
    {"event.harvest.description", 1},
    {"event.frost.description", 1},
    {"event.sun.description", 1},
    {"achievements.signed_in", 1},
    {"social_profile.greeting", 1},
    {"reset.confirm.run", 1},
    {"reset.confirm.stage", 2},
    {"reset.confirm.heroes", 1},
    {"reset.run_number", 1},
    {"reset.reward", 1},
    {"teaser.quests.detail", 1},
    {"currency.announcement", 1},
};

// Composite placeholders ("{0}", "{1:N0}") and numbered replacements ("$1").
const std::regex kComposite(R"(\{(\d+)[^}]*\})");
const std::regex kNumbered(R"(\$(\d+))");

// The highest argument the text names, -1 for none; numbered replacements count from 1.
int HighestArgument(const std::string& text, bool& numbered)
{
    int highest = -1;
    for (std::sregex_iterator it(text.begin(), text.end(), kComposite), end; it != end; ++it)
        highest = std::max(highest, std::stoi((*it)[1].str()));
    numbered = false;
    for (std::sregex_iterator it(text.begin(), text.end(), kNumbered), end; it != end; ++it)
    {
        numbered = true;
        highest = std::max(highest, std::stoi((*it)[1].str()) - 1);
    }
    return highest;
}

// The keys of the table in order: the first cell of every row after the header.
std::vector<std::string> TableKeys(const std::string& table)
{
    std::vector<std::string> keys;
    std::istringstream lines(table);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line))
    {
        const std::string key = line.substr(0, line.find(','));
        if (!key.empty())
            keys.push_back(key);
    }
    return keys;
}

corvane::Array<corvane::Object*>* Arguments(int count)
{
    auto* arguments = corvane::Array<corvane::Object*>::New(count);
    for (int i = 0; i < count; ++i)
        (*arguments)[i] = corvane::String::New(("arg" + std::to_string(i)).c_str());
    return arguments;
}

// The game's language table, read and loaded; false when it does not load.
bool LoadSampleTable(std::string& table)
{
    table = kestrum::test::ReadWholeFile(
        (std::filesystem::path(KESTRUM_SAMPLES_DIR) / "Game" / "Texts" / "Localization.csv").string());
    auto* bytes = corvane::Array<uint8_t>::New(static_cast<int32_t>(table.size()));
    std::copy(table.begin(), table.end(), bytes->begin());
    return Localization::LoadCSVBytes(bytes, false);
}

// The game data of the sample, parsed; false (with the reason) when it does not parse.
bool ReadSampleGameData(rapidjson::Document& data, std::string& error)
{
    return ParseDescriptionJson(
        kestrum::test::ReadWholeFile(
            (std::filesystem::path(KESTRUM_SAMPLES_DIR) / "GameData" / "GameData.json").string()),
        data, error);
}

class LocalizedTextArgumentsTest : public kestrum::test::GameFixture
{
protected:
    // The language table loaded and set to English, and the sample's game data parsed into data.
    static void LoadEnglishAndGameData(rapidjson::Document& data)
    {
        std::string table;
        ASSERT_TRUE(LoadSampleTable(table));
        Localization::set_Language(corvane::String::New("English"));
        std::string error;
        ASSERT_TRUE(ReadSampleGameData(data, error)) << error;
    }
};

TEST_F(LocalizedTextArgumentsTest, EveryTextOfTheTableIsGivenTheArgumentsItNamesByItsCallers)
{
    std::string table;
    ASSERT_TRUE(LoadSampleTable(table));
    const std::vector<std::string> keys = TableKeys(table);
    std::set<std::string> withArguments;
    Localization::Names* languages = Localization::get_KnownLanguages();
    ASSERT_GE(languages->get_Length(), 2);
    for (corvane::String* language : *languages)
    {
        Localization::set_Language(language);
        for (const std::string& key : keys)
        {
            SCOPED_TRACE(language->ToUtf8() + ": " + key);
            corvane::String* keyText = corvane::String::New(key.c_str());
            const std::string text = Localization::Get(keyText)->ToUtf8();
            bool numbered = false;
            const int highest = HighestArgument(text, numbered);
            if (highest < 0)
                continue;
            withArguments.insert(key);
            const auto passed = kArgumentsPassed.find(key);
            if (passed == kArgumentsPassed.end())
            {
                ADD_FAILURE() << "\"" << text << "\" takes arguments: name the count its callers pass here";
                continue;
            }
            EXPECT_LT(highest, passed->second) << "\"" << text << "\" names an argument its callers do not pass";
            const int errorsBefore = ErrorsContaining(Localization::kFormatMessage);
            const std::string shown = numbered ? Localization::GetWithArgs(keyText, Arguments(passed->second))->ToUtf8()
                                               : Localization::Format(keyText, Arguments(passed->second))->ToUtf8();
            EXPECT_EQ(ErrorsContaining(Localization::kFormatMessage), errorsBefore) << shown;
            EXPECT_FALSE(std::regex_search(shown, numbered ? kNumbered : kComposite))
                << "a placeholder is shown raw: " << shown;
        }
    }
    for (const auto& [key, count] : kArgumentsPassed)
        EXPECT_TRUE(withArguments.count(key)) << key << " is no text of the table that takes arguments";
}

// The shop's time warps name their days through their own title keys, since the language table has
// no plural forms: a warp of one day takes the singular text, the others the plural one.
TEST_F(LocalizedTextArgumentsTest, EachTimeWarpOfTheShopNamesItsDaysInTheFormOfItsNumber)
{
    std::string table;
    ASSERT_TRUE(LoadSampleTable(table));
    rapidjson::Document config;
    std::string error;
    ASSERT_TRUE(ParseDescriptionJson(
        kestrum::test::ReadWholeFile(
            (std::filesystem::path(KESTRUM_SAMPLES_DIR) / "GameConfig" / "GameConfig.json").string()),
        config, error))
        << error;
    const rapidjson::Value& warps = config["shopCatalog"]["TimeWarps"];
    ASSERT_TRUE(warps.IsArray());
    const struct
    {
        const char* language;
        int days;
        const char* title;
    } cases[] = {{"English", 1, "1 day of gold"},
                 {"English", 3, "3 days of gold"},
                 {"English", 7, "7 days of gold"},
                 {"Deutsch", 1, "1 Tag Gold"},
                 {"Deutsch", 3, "3 Tage Gold"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.days));
        Localization::set_Language(corvane::String::New(c.language));
        int found = 0;
        for (const rapidjson::Value& warp : warps.GetArray())
        {
            if (warp["Days"].GetInt() != c.days)
                continue;
            ++found;
            auto* arguments = corvane::Array<corvane::Object*>::New(1);
            (*arguments)[0] = corvane::String::New(std::to_string(c.days).c_str());
            EXPECT_EQ(
                Localization::GetWithArgs(corvane::String::New(warp["TitleKey"].GetString()), arguments)->ToUtf8(),
                c.title);
        }
        EXPECT_EQ(found, 1) << "the shop sells one warp of these days";
    }
}

// An item card and a sigil describe their stat through the stat's row: each row an item or a sigil
// of the sample improves names that stat in both its texts, the full one with the value and the
// short one with the signed value.
TEST_F(LocalizedTextArgumentsTest, EveryStatAnItemOrASigilImprovesIsNamedByTheTextsOfItsRow)
{
    rapidjson::Document data;
    ASSERT_NO_FATAL_FAILURE(LoadEnglishAndGameData(data));
    const std::map<int, std::string> kStatNames = {
        {1, "tap damage"},  {2, "hero damage"}, {3, "critical chance"},  {4, "more coins"},  {5, "upgrade cost"},
        {6, "boss damage"}, {9, "tap damage"},  {10, "critical chance"}, {11, "more coins"}, {12, "upgrade cost"}};
    std::set<int> stats;
    for (const rapidjson::Value& item : data["itemDefinitionTable"]["definitions"].GetArray())
        stats.insert(item["statId"].GetInt());
    for (const rapidjson::Value& sigil : data["levelledEntryTable"]["definitions"].GetArray())
        stats.insert(sigil["firstStat"].GetInt());
    ASSERT_TRUE(stats.count(6)) << "the heavy armor and the spirit sigil raise the boss damage";
    for (const int stat : stats)
    {
        SCOPED_TRACE("stat " + std::to_string(stat));
        const rapidjson::Value* row = nullptr;
        for (const rapidjson::Value& candidate : data["rowTable"]["rows"].GetArray())
            row = candidate["key"].GetInt() == stat ? &candidate : row;
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(kStatNames.count(stat));
        const struct
        {
            const char* field;
            const char* value;
        } texts[] = {{"firstTextKey", "{0}"}, {"secondTextKey", "{3}"}};
        for (const auto& t : texts)
        {
            const std::string text = Localization::Get(corvane::String::New((*row)[t.field].GetString()))->ToUtf8();
            EXPECT_NE(text.find(kStatNames.at(stat)), std::string::npos) << t.field << ": " << text;
            EXPECT_NE(text.find(t.value), std::string::npos) << t.field << ": " << text;
        }
    }
}

// The language table has no plural forms, so a text with a count must read right at the counts it
// is shown with: every quest of the game data at its own count (two of them count to 1), and the
// reset's stages passed at 1 and at more.
TEST_F(LocalizedTextArgumentsTest, TextsThatCountReadRightAtTheCountsTheyShow)
{
    rapidjson::Document data;
    ASSERT_NO_FATAL_FAILURE(LoadEnglishAndGameData(data));
    // "1" followed by an English plural ("1 hours", "1 times", "1 stages").
    const std::regex onePlural(R"((^|[^0-9.,])1 [a-z]+s\b)");
    int countingToOne = 0;
    for (const rapidjson::Value& quest : data["taskTable"]["Definitions"].GetArray())
    {
        const int count = quest["TargetCount"].GetInt();
        countingToOne += count == 1 ? 1 : 0;
        auto* arguments = Arguments(4);
        (*arguments)[0] = corvane::String::New(std::to_string(count).c_str());
        const std::string text =
            Localization::Format(corvane::String::New(quest["DescriptionKey"].GetString()), arguments)->ToUtf8();
        EXPECT_FALSE(std::regex_search(text, onePlural)) << text;
    }
    EXPECT_GE(countingToOne, 2) << "the sample's play time and fresh start quests count to 1";
    const struct
    {
        const char* language;
        const char* count;
        const char* shown;
    } rewards[] = {{"English", "1", "Stages passed: 1"},
                   {"English", "12", "Stages passed: 12"},
                   {"Deutsch", "1", "Geschaffte Stufen: 1"}};
    for (const auto& r : rewards)
    {
        Localization::set_Language(corvane::String::New(r.language));
        auto* arguments = corvane::Array<corvane::Object*>::New(1);
        (*arguments)[0] = corvane::String::New(r.count);
        EXPECT_EQ(Localization::GetWithArgs(corvane::String::New("reset.reward"), arguments)->ToUtf8(), r.shown);
    }
}
}
