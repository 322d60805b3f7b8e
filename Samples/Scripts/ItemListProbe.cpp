#include "Samples/Scripts/ItemListProbe.h"

#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/ItemDefinition.h"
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
// The sample's items: category, level.
constexpr int32_t kSampleItems[][2] = {{2, 0}, {2, 3}, {2, 5}, {4, 1}};
constexpr int32_t kItemStat = 6;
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
        (*definitions)[i] = definition;
    }
    ItemCollection* items = progress->get_OwnedItems();
    items->SetDefinitions(definitions);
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
