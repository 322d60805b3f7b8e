#pragma once

#include <functional>
#include <string>

class Object;
class CorvaneManager;
class ResourceManager;

// When an object is loaded: with the managers at start-up, or on the first load of the root.
enum class GameDataLoadTime
{
    kWithManagers,
    kOnFirstLoad,
};
// Puts one object into a file of the data folder being built.
using PlaceGameDataObject = std::function<void(Object& object, const char* fileName, GameDataLoadTime loadTime)>;
// The engine object (a prefab root, an asset) of the description that the path names; null for none.
using FindBuiltObject = std::function<Object*(const std::string& path)>;

// The file of the packaged resources that holds the game data's assets.
inline constexpr char kGameDataResourceFile[] = "resources.assets";

// Assets and prefabs under this folder of the description are kept in the resources, loadable by
// the rest of their path.
inline constexpr char kResourcesFolder[] = "Resources/";
// The asset's entry in the resources under its path, in lower case as the resources look it up.
void ListResource(ResourceManager& resources, const std::string& resourcePath, Object& asset);

// Lists the engine's and the game's script assemblies in the script manager and makes it the
// engine's, so script classes can be found. Called once, before the game data is built.
void OpenScriptAssemblies(CorvaneManager& scripts);

// Builds the game data and the game configuration from their readable descriptions (either may be
// empty, and is then left out) inside the started engine: each root asset and one asset per
// member table or sub-asset, each a script behaviour of its class with its fields set (placed in
// kGameDataResourceFile), one script asset per class (placed in scriptFile and listed by the
// script manager, which also opens the game's assembly), and each root's entry in the resources
// under its path. The configuration's engine-object fields name prefabs and assets that findObject
// finds (none without one). The scripts, the member tables and the sub-assets load with the managers: a
// script reference read while its target is still being loaded finds no script object, so they
// must be in memory before a root is read. The script manager must have been opened by
// OpenScriptAssemblies. False, with the reason in error (after "the game data: " or "the
// game configuration: "), when a description is refused or a class is not found.
bool BuildGameDataAssets(const std::string& gameDataJson, const std::string& gameConfigJson, ResourceManager& resources,
                         const char* scriptFile, const PlaceGameDataObject& place, std::string& error,
                         const FindBuiltObject& findObject = {});
