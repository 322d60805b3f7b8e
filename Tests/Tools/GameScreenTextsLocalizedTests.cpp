// The texts the game's scenes draw as they stand: each one a player reads takes its words from the
// language table, else it stays English after the language changes. A text some component field
// names is one the code writes, so it is left to that code.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Tools/GameLanguageTable.h"
#include "Tools/kestrum-datagen/DescriptionJson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace game_screen_texts_localized_tests
{
// The name is relative to the sample project's Game folder, so a scene's "file" entry can be
// passed on as it stands.
std::string GameFile(const std::string& name)
{
    return kestrum::test::ReadWholeFile((std::filesystem::path(KESTRUM_SAMPLES_DIR) / "Game" / name).string());
}

// A reference's path taken from the object at `from`: "/A/B" from the root, "." the object itself,
// ".." its parent, anything else a path below it.
std::string Resolve(const std::string& from, const std::string& ref)
{
    // The parts work as a stack: from "/Canvas/Panel", "../Title" starts with Canvas and Panel,
    // drops Panel and adds Title, giving "/Canvas/Title". For a path from the root the stack
    // starts empty and `from` plays no part.
    std::vector<std::string> parts;
    std::string path = ref;
    if (!ref.empty() && ref[0] == '/')
        path = ref.substr(1);
    else
    {
        // Starts past the leading slash of `from`; an empty `from` gives no parts at all.
        size_t start = 1;
        while (start <= from.size())
        {
            const size_t end = std::min(from.find('/', start), from.size());
            parts.push_back(from.substr(start, end - start));
            start = end + 1;
        }
    }
    size_t start = 0;
    while (start <= path.size())
    {
        // The last part has no slash after it, so the search's npos is cut to the length; `start`
        // then ends one past it and the loop stops.
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part == ".." && !parts.empty())
            parts.pop_back();
        else if (part != "." && !part.empty())
            parts.push_back(part);
        start = end + 1;
    }
    std::string resolved;
    for (const std::string& part : parts)
        resolved += "/" + part;
    return resolved;
}

// What one file's objects yield, filled by CollectTexts and FindWrittenTexts. Both build paths in
// the same "/A/B" form, so a standing text can be looked up in `written` by its path.
struct SceneTexts
{
    std::set<std::string> written;                             // texts a component field names
    std::vector<std::pair<std::string, std::string>> standing; // path, text of unlocalized texts
    std::vector<std::pair<std::string, std::string>> keys;     // path, key of localized texts
};

// Walks a component's JSON to any depth, since a reference may sit in a list or a nested field.
// `from` stays the path of the object that carries the component, because references are relative
// to that object and not to their place in the JSON.
void FindWrittenTexts(const rapidjson::Value& value, const std::string& from, SceneTexts& texts)
{
    if (value.IsArray())
        for (const rapidjson::Value& item : value.GetArray())
            FindWrittenTexts(item, from, texts);
    if (!value.IsObject())
        return;
    // The type checks come before GetString, which RapidJSON allows on strings only.
    if (value.HasMember("ref") && value["ref"].IsString() && value.HasMember("component") &&
        value["component"].IsString() && std::string(value["component"].GetString()) == "Text")
        texts.written.insert(Resolve(from, value["ref"].GetString()));
    for (const auto& member : value.GetObject())
        FindWrittenTexts(member.value, from, texts);
}

// Visits an object and then its children, extending the path by each name, and files its text
// under `keys` or `standing`. Whether a standing text is also written by code is left to the test,
// because a reference to it may come from an object visited later.
void CollectTexts(const rapidjson::Value& object, const std::string& parent, SceneTexts& texts)
{
    const std::string path = parent + "/" + (object.HasMember("name") ? object["name"].GetString() : "");
    if (object.HasMember("components"))
    {
        std::string standing;
        std::string key;
        // The text and its localizing component may come in either order, so the choice between
        // them waits until every component is read.
        for (const rapidjson::Value& component : object["components"].GetArray())
        {
            FindWrittenTexts(component, path, texts);
            const std::string script = component.HasMember("script") ? component["script"].GetString() : "";
            if (script == "KestrumEngine.UI.Text" && component.HasMember("m_Text"))
                standing = component["m_Text"].GetString();
            if (script == "LocalizedText" || script == "LocalizedTextMesh")
                key = component.HasMember("key") ? component["key"].GetString() : "";
        }
        // A localizing component with a missing or empty key counts as none. Without a key, a text
        // matters only if it has two Latin letters side by side: "OK" is kept, while "x2" and "5 /
        // 10" read the same in any language.
        if (!key.empty())
            texts.keys.emplace_back(path, key);
        else if (std::regex_search(standing, std::regex("[A-Za-z]{2}")))
            texts.standing.emplace_back(path, standing);
    }
    if (object.HasMember("children"))
        for (const rapidjson::Value& child : object["children"].GetArray())
            CollectTexts(child, path, texts);
}

// The files of the game's scenes, as its project names them.
std::vector<std::string> SceneFiles()
{
    rapidjson::Document game;
    std::string error;
    // GoogleTest's ASSERT macros need a function that returns void, so a failed parse is only
    // recorded here; the object checks below then keep the list empty.
    EXPECT_TRUE(ParseDescriptionJson(GameFile("Game.json"), game, error)) << error;
    std::vector<std::string> files;
    if (game.IsObject() && game.HasMember("scenes"))
        for (const rapidjson::Value& scene : game["scenes"].GetArray())
            if (scene.IsObject() && scene.HasMember("file"))
                files.push_back(scene["file"].GetString());
    return files;
}

// Root objects get an empty parent, so their paths begin with "/" just as resolved references from
// the root do.
SceneTexts TextsOf(const std::string& file)
{
    SceneTexts texts;
    rapidjson::Document scene;
    std::string error;
    EXPECT_TRUE(ParseDescriptionJson(GameFile(file), scene, error)) << error;
    if (scene.IsObject() && scene.HasMember("objects"))
        for (const rapidjson::Value& object : scene["objects"].GetArray())
            CollectTexts(object, "", texts);
    return texts;
}

// The prefabs of the game's project, which the screens fill themselves with.
SceneTexts TextsOfPrefabs()
{
    SceneTexts texts;
    rapidjson::Document game;
    std::string error;
    EXPECT_TRUE(ParseDescriptionJson(GameFile("Game.json"), game, error)) << error;
    if (!game.IsObject() || !game.HasMember("prefabs"))
        return texts;
    const rapidjson::Value& prefabs = game["prefabs"];
    // The prefab's key leads its paths, which keeps equal names in two prefabs apart: a root "Row"
    // with a child "Label" under the key "Item" gives "/Item/Row/Label".
    for (const auto& prefab : prefabs.GetObject())
        if (prefab.value.IsObject())
            CollectTexts(prefab.value, std::string("/") + prefab.name.GetString(), texts);
    return texts;
}

// Every scene's texts and then the prefabs', with the file they come from.
std::vector<std::pair<std::string, SceneTexts>> AllTexts()
{
    // Paths are distinct only within their file, so each file keeps its own SceneTexts; a
    // reference in one scene can't excuse a text at the same path in another.
    std::vector<std::pair<std::string, SceneTexts>> all;
    for (const std::string& file : SceneFiles())
        all.emplace_back(file, TextsOf(file));
    all.emplace_back("Game.json prefabs", TextsOfPrefabs());
    return all;
}

class GameScreenTextsLocalizedTest : public kestrum::test::GameFixture
{
};

TEST_F(GameScreenTextsLocalizedTest, EveryTextAScreenDrawsAsItStandsIsTakenFromTheLanguageTable)
{
    const std::vector<std::pair<std::string, SceneTexts>> all = AllTexts();
    // Without a lower bound, a project that failed to load would leave nothing to check and pass.
    // The prefabs count as one entry, so this asks for at least 39 scenes.
    ASSERT_GE(all.size(), 40u);
    size_t localized = 0;
    for (const auto& [file, texts] : all)
    {
        SCOPED_TRACE(file);
        localized += texts.keys.size();
        for (const auto& [path, text] : texts.standing)
            EXPECT_TRUE(texts.written.count(path)) << path << " shows \"" << text << "\" in every language";
    }
    EXPECT_GE(localized, 150u) << "the screens' labels";
}

// The table must load before any key is looked up, and the trace names the file, path and key
// because the expectations themselves sit in a shared helper.
TEST_F(GameScreenTextsLocalizedTest, EveryKeyAScreenNamesHasItsTextInEveryLanguage)
{
    ASSERT_TRUE(kestrum::test::LoadGameLanguageTable());
    for (const auto& [file, texts] : AllTexts())
        for (const auto& [path, key] : texts.keys)
        {
            SCOPED_TRACE(file + " " + path + ": " + key);
            kestrum::test::ExpectTextInEveryLanguage(key);
        }
}
}
