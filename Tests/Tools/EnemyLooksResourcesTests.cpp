// The enemy looks of the game as the data builder packs them and the player loads them: every look
// key of the enemy settings finds a body prefab of its own through the look registry, and a sprite
// body shows a drawing of its own, so no zone meets another kind's body under its enemies' names.
// The meadow's slime is the control: the look the other keys used to borrow.

#include "Game/Model/Configuration/EnemySettings.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Common/EncounterTable.h"
#include "Game/Model/Creatures/Common/EnemyVisual.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Views/Creatures/Common/EnemyView.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Rendering/SpriteRenderer.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/LoadedDataFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace enemy_looks_resources_tests
{
using kestrum::test::LoadedDataFolder;
using kestrum::test::TemporaryFolder;

struct LookCase
{
    const char* key;
    const char* prefab;
    // The drawing its body shows; null for a body of bones without one sprite.
    const char* sprite;
};

const LookCase kLookCases[] = {
    {"enemy_slime", "Slime", "Slime"}, {"enemy_bat", "Bat", "Bat"},          {"enemy_crab", "Crab", nullptr},
    {"enemy_golem", "Golem", "Golem"}, {"enemy_wisp", "Wisp", "Wisp"},       {"enemy_knight", "Knight", "Knight"},
    {"enemy_shade", "Shade", "Shade"}, {"enemy_moth", "Moth", "Moth"},       {"enemy_toad", "Toad", "Toad"},
    {"enemy_boar", "Boar", "Boar"},    {"enemy_owl", "Owl", "Owl"},          {"enemy_eel", "Eel", "Eel"},
    {"enemy_fox", "Fox", "Fox"},       {"enemy_spider", "Spider", "Spider"}, {"enemy_scorpion", "Scorpion", "Scorpion"},
    {"enemy_yeti", "Yeti", "Yeti"},
};

std::string NameOf(KestrumEngine::Object* object)
{
    return object != nullptr && object->get_name() != nullptr ? object->get_name()->ToUtf8() : std::string("(none)");
}

// What the loaded game fails to hold of the cases, one line each; empty when it holds them all.
std::string CheckEnemyLooks(const std::string& dataFolder)
{
    LoadedDataFolder player(dataFolder);
    if (!player.Started())
        return "the player did not start on the data folder";
    std::ostringstream failures;
    std::map<std::string, std::string> keyOfPrefab;
    std::map<std::string, std::string> keyOfSprite;
    std::set<std::string> keys;
    for (const LookCase& look : kLookCases)
    {
        keys.insert(look.key);
        EnemyVisual* visual = EnemyVisualRegistry::Find(corvane::String::New(look.key));
        if (visual == nullptr || KestrumEngine::Object::op_Equality(visual->prefab, nullptr))
        {
            failures << look.key << ": no look with a prefab\n";
            continue;
        }
        const std::string prefab = NameOf(visual->prefab);
        if (prefab != look.prefab)
            failures << look.key << ": the prefab is " << prefab << ", not " << look.prefab << "\n";
        if (!keyOfPrefab.emplace(prefab, look.key).second)
            failures << look.key << ": wears the prefab of " << keyOfPrefab[prefab] << "\n";
        if (look.sprite == nullptr)
            continue;
        auto* renderer = visual->prefab->GetComponentInChildren<KestrumEngine::SpriteRenderer>(true);
        const std::string sprite = renderer != nullptr ? NameOf(renderer->get_sprite()) : std::string("(none)");
        if (sprite != look.sprite)
            failures << look.key << ": the body shows " << sprite << ", not " << look.sprite << "\n";
        if (!keyOfSprite.emplace(sprite, look.key).second)
            failures << look.key << ": shows the drawing of " << keyOfSprite[sprite] << "\n";
    }
    // The cases are every look the settings list and every look an encounter of the game names.
    for (EnemyVisual* visual : *GameConfig::get_Instance()->enemySettings->visuals)
    {
        if (keys.count(visual->key->ToUtf8()) == 0)
            failures << "the settings' look " << visual->key->ToUtf8() << " is no case\n";
    }
    for (EncounterDefinition* definition : *GameData::get_Instance()->encounterTable->rows)
    {
        const std::string key = definition->visualKey != nullptr ? definition->visualKey->ToUtf8() : std::string();
        if (definition->partCount > 0 && key.rfind("enemy_", 0) == 0 && keys.count(key) == 0)
            failures << "the encounters' look " << key << " is no case\n";
    }
    return failures.str();
}

TEST(EnemyLooksResourcesDeathTest, EveryEnemyLookKeyWearsABodyPrefabAndDrawingOfItsOwn)
{
    TemporaryFolder folder;
    const std::string dataFolder = kestrum::test::game_runs::BuildGame(folder);
    // In a child process, where the engine starts and stops (its per-thread blocks stay there).
    EXPECT_EXIT(
        {
            const std::string failures = CheckEnemyLooks(dataFolder);
            std::fprintf(stderr, "%s\n", failures.empty() ? "every look has its own body" : failures.c_str());
            std::_Exit(failures.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "every look has its own body");
}
}
