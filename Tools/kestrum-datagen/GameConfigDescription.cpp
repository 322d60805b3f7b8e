/*
 * Fills a game configuration from its JSON, then checks the hero definitions that came out of it.
 * One reader serves both stages, so either leaves its reason in error. The catalogue check must
 * come second, and runs only if the filling succeeded, because it reads the objects through the
 * filled root.
 */
#include "Tools/kestrum-datagen/GameConfigDescription.h"

#include "Tools/kestrum-datagen/DescriptionJson.h"

#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"

namespace
{
// Every definition of the catalogue is a hero of the hero table: the game finds its row by the id.
bool CheckCatalogue(HeroCatalog* catalog, AssetDescriptionReader& reader)
{
    if (catalog == nullptr)
        return reader.Fail("the description", "has no heroCatalog");
    // A catalogue without a definitions array counts as having none and passes; only a missing
    // catalogue is refused.
    const int32_t count = catalog->definitions != nullptr ? catalog->definitions->get_Length() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const std::string path = "heroCatalog.definitions[" + std::to_string(i) + "]";
        HeroDefinition* definition = (*catalog->definitions)[static_cast<size_t>(i)];
        int64_t value = 0;
        // The null test comes first, so a definition without an id is refused before any parsing.
        // Only the success of the parse matters here; value is not used.
        if (definition->id == nullptr ||
            !System::EnumServices::TryParse(corvane::ClassOf<HeroId>(), definition->id, false, value))
            return reader.Fail(path, "its id names no hero of the hero table");
    }
    return true;
}
}

bool ReadGameConfigDescription(const std::string& json, GameConfig& root, const NewDescribedAsset& newAsset,
                               std::string& error, const FindDescribedObject& findObject)
{
    rapidjson::Document document;
    if (!ParseDescriptionJson(json, document, error))
        return false;
    AssetDescriptionReader reader(error, newAsset, findObject);
    if (!document.IsObject())
        return reader.Fail("the description", "must be an object");
    return reader.FillObject(document, corvane::ClassOf<GameConfig>(), &root, "") &&
           CheckCatalogue(root.heroCatalog, reader);
}
