#pragma once

#include "Tools/kestrum-datagen/AssetDescription.h"

#include <string>

class GameData;
namespace corvane
{
class Class;
class Object;
}

// The readable description of the game's design data (Samples/GameData/GameData.json): one key per
// member of the game data, each an object of that table's fields by their script names:
//   {
//     "heroTable": {"rows": [{"nameKey": "hero_aldric", "baseCost": 50, "bonuses": [1, 2]}, ...]},
//     "tuningTable": {"rows": [{"value": 1.5, "values": [1, 2]}, ...], "criticalHitMultiplier": 10},
//     ...
//   }
// Rows are listed in the order of their ids; fields of an id enumeration take the member's name
// (or its number). Fields left out keep their defaults (0, false, empty text, empty list).

// A row's field of art names a sprite: by reference ({"asset": "Sprites/Icons/EmberSigil"}) or, a
// text field named "icon" or ending in "Icon", by its key ("icon_coins"), which names the sprite
// kIconSpriteFolder + key. The screens look the sprite up while the game runs, so with a finder
// every key must name a sprite of the description: a missing one fails the build of the data.
constexpr char kIconSpriteFolder[] = "Sprites/Icons/";

// Fills the root asset from the description, each member a new asset from newAsset; with a
// finder, rows may name engine objects by reference and their icon keys are checked. False, with
// the reason in error, for malformed JSON, a member left out or unknown, a field that the table
// has not or whose value has the wrong kind, an unknown id name, a table without one of the rows
// the game reads by fixed number, or an icon key that names no sprite.
bool ReadGameDataDescription(const std::string& json, GameData& root, const NewDescribedAsset& newAsset,
                             std::string& error, const FindDescribedObject& findObject = {});
