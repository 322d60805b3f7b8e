#pragma once

#include "Tools/kestrum-datagen/AssetDescription.h"

#include <set>
#include <string>

// The game's shared art (Samples/Art/GameArt.json) for descriptions and readers the tests make.
namespace kestrum::test
{
// The samples' folder as the data builder reaches it from a description in folder: it reads the
// files a description names from the description's own folder, so it climbs to the root first.
std::string SamplesSeenFrom(const std::string& folder);

// The data builder's command for a description in folder that names or links the samples: the folder
// tree it may name files in is the one holding both.
std::string DataGenReachingSamples(const std::string& folder);

// The paths of the sprites the game's shared art describes.
std::set<std::string> SampleArtSpritePaths();

// A reader's finder that answers a sprite for each of the paths, the same one each time, and
// nothing for any other path.
FindDescribedObject SpriteFinder(const std::set<std::string>& paths);
}
