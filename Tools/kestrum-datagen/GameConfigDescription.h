#pragma once

#include "Tools/kestrum-datagen/AssetDescription.h"

#include <string>

class GameConfig;

// The readable description of the game configuration (Samples/GameConfig/GameConfig.json): the
// configuration's fields by their script names, each sub-asset described where it is referenced
// and made an asset of its own:
//   {
//     "heroCatalog": {"definitions": [{"id": "Aldric", "stages": [{"prefabPath": "Heroes/Aldric"}]}]},
//     "gameplaySettings": {"bossTime": 30},
//     "coinTypes": {"types": [{"exponent": 0, "nameKey": "coin_copper"}]},
//     "overrideVersion": false, "versionOverride": ""
//   }
// Fields of engine-object type name a prefab or asset of the scene description, {"asset": "Path"},
// found by findObject. Fields left out keep their defaults.

// Fills the root asset from the description, each sub-asset a new asset from newAsset. False,
// with the reason in error, for malformed JSON, a field that the configuration or a sub-asset has
// not or whose value has the wrong kind, no hero catalogue, or a hero definition whose id names
// no hero of the hero table.
bool ReadGameConfigDescription(const std::string& json, GameConfig& root, const NewDescribedAsset& newAsset,
                               std::string& error, const FindDescribedObject& findObject = {});
