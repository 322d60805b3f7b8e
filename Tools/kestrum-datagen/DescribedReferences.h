#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <map>
#include <string>

class DescriptionFaults;
class Object;
namespace Kestrum
{
class GameObject;
}

// What the descriptions' references name: the assets by their description paths ("Sprites/Coin")
// and the game objects of the scene or prefab being filled by their paths from its roots
// ("/Canvas/CoinLabel").
class DescribedReferences
{
public:
    explicit DescribedReferences(DescriptionFaults& faults) : m_Faults(faults) {}

    // False after recording the fault when the path is taken.
    bool AddAsset(const std::string& path, Object& asset, const std::string& jsonPath);
    bool HasAsset(const std::string& path) const { return m_Assets.count(path) != 0; }
    Object* FindAsset(const std::string& path) const;
    // The objects that references resolve against from now on.
    void SetObjects(const std::map<std::string, Kestrum::GameObject*>* objects) { m_Objects = objects; }
    // The path of the object whose fields are filled: a "ref" path without a leading "/" starts
    // there ("Body", "../Sibling", "."), so references inside a prefab survive its instances'
    // names and places.
    void SetHolderPath(std::string path) { m_HolderPath = std::move(path); }

    // {"ref": "/Path"}, {"ref": "/Path", "component": "Class"} or {"asset": "Path"} to the
    // instance ID of an object that a field of the stored type ("PPtr<Sprite>", "PPtr<$Mover>")
    // can hold. A game object referenced for a component field gives its component of that
    // class. False after recording the fault when it names nothing or the wrong kind.
    bool Resolve(const rapidjson::Value& reference, const char* referenceType, const std::string& path,
                 int32_t& instanceID) const;

private:
    Object* FindSceneObject(const rapidjson::Value& reference, const std::string& path) const;

    DescriptionFaults& m_Faults;
    std::map<std::string, Object*> m_Assets;
    const std::map<std::string, Kestrum::GameObject*>* m_Objects = nullptr;
    std::string m_HolderPath;
};

// The absolute path a "ref" path names from the holder's path: "/A/B" as it is, "C" from
// "/A/B" is "/A/B/C", "../C" is "/A/C", "." is "/A/B". Empty when ".." climbs above the roots.
std::string ResolveObjectPath(const std::string& holderPath, const std::string& path);

// Whether a field of the stored reference type ("PPtr<Component>", "PPtr<$Mover>") can hold the
// object.
bool FitsReferenceType(const Object& object, const char* referenceType);
// The class name an error shows for the object: its script class for a script behaviour.
std::string DescribedClassName(const Object& object);
