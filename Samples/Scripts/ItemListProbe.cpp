/*
 * Gives the player's item collection four made-up definitions, sets their levels, adds coins and
 * opens the item list screen. Update does all of it in one frame, the first in which
 * Game::progress is set, and `built` keeps it from happening again. The screen is opened last, so
 * the items, levels and coins are in place before it.
 */
#include "Samples/Scripts/ItemListProbe.h"

#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/ItemDefinition.h"
#include "Game/Model/TapLoop/ItemDefinitionTable.h"
#include "Game/Views/TapLoop/ItemListScreen.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"

#include <iterator>
#include <string>

namespace Showcase
{
namespace
{
// The sample's items: category, level, and the row of the game's item table whose picture and
// name the card shows.
constexpr int32_t kSampleItems[][3] = {{2, 0, 0}, {2, 3, 1}, {2, 5, 0}, {4, 1, 2}};
constexpr int32_t kItemStat = 6;

// Gives null when the game data or its table is missing; the caller then still builds the item and
// just leaves out the picture and texts.
ItemDefinition* GameItem(int32_t row)
{
    GameData* data = GameData::get_Instance();
    ItemDefinitionTable* table = data != nullptr ? data->itemDefinitionTable : nullptr;
    return KestrumEngine::Object::op_Implicit(table) ? table->GetByIndex(row) : nullptr;
}
}

void ItemListProbe::Update()
{
    PlayerProgress* progress = Game::progress;
    if (progress == nullptr || built)
        return;
    built = true;
    constexpr int32_t count = static_cast<int32_t>(std::size(kSampleItems));
    auto* definitions = corvane::Array<ItemDefinition*>::New(count);
    for (int32_t i = 0; i < count; ++i)
    {
        auto* definition = static_cast<ItemDefinition*>(corvane::NewObject(corvane::ClassOf<ItemDefinition>()));
        definition->category = kSampleItems[i][0];
        definition->statId = kItemStat;
        definition->buyPrice = 50.0;
        definition->baseValue = 100.0;
        definition->growth = 2.0;
        definition->maxLevel = 5;
        // Only the icon and the two text keys come from the game's table; category, prices and
        // level limit stay the sample's own. The first and third samples both use table row 0, so
        // they look alike and differ in level.
        if (ItemDefinition* shown = GameItem(kSampleItems[i][2]))
        {
            definition->icon = shown->icon;
            definition->nameKey = shown->nameKey;
            definition->descriptionKey = shown->descriptionKey;
        }
        (*definitions)[i] = definition;
    }
    ItemCollection* items = progress->get_OwnedItems();
    items->SetDefinitions(definitions);
    // This has to follow SetDefinitions, which supplies the items that GetItem looks up. Index i
    // stands for the same row of kSampleItems in both loops, so the order must stay the same: item
    // 1, for example, gets level 3.
    for (int32_t i = 0; i < count; ++i)
        items->SetLevel(items->GetItem(i), kSampleItems[i][1]);
    progress->get_Wallet()->get_Coins()->Add(kCoins);
    ItemListScreen::Open();
    KestrumEngine::Debug::Log(
        corvane::String::New(("ItemListProbe: opened the list of " + std::to_string(count) + " items").c_str()));
}
}

CORVANE_DEFINE_CLASS(Showcase::ItemListProbe, SamplesAssembly, "Showcase", "ItemListProbe", corvane::kClassPublic,
                     CORVANE_FIELD(built, corvane::kFieldPrivate), CORVANE_METHOD(Update))
