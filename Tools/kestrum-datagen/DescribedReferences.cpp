/*
 * Turns the references of a description into engine objects and their instance IDs, recording a
 * fault for one that cannot be met. Resolve sends a "ref" through FindSceneObject, which makes the
 * path absolute and looks it up in the object map, and an "asset" through FindAsset. Either way
 * FitsReferenceType then decides whether the field can hold the target. The object map and the
 * holder path are state set from outside, so both must suit the object being filled before Resolve
 * is called.
 */
#include "Tools/kestrum-datagen/DescribedReferences.h"

#include "Platform/Corvane/Metadata.h"
#include "Runtime/ObjectModel/GameObjects/Component.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Tools/kestrum-datagen/DescriptionFaults.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
typedef rapidjson::Value Json;

// Null when the object is no script behaviour; callers then go by its engine class alone.
const corvane::Class* ScriptClassOf(const Object& object)
{
    const auto* behaviour = dynamic_cast<const CorvaneBehaviour*>(&object);
    return behaviour != nullptr ? behaviour->GetScriptClass() : nullptr;
}

// Whether the object is of the named class: an engine class or a base of it, or for a script
// behaviour its script class or a base ("Mover" or "Game.Mover").
bool IsOfClassNamed(const Object& object, const std::string& name)
{
    // Walks up from the script's own class: with Game.Mover deriving from Game.Base, the names
    // "Mover", "Game.Mover", "Base" and "Game.Base" match. For an engine object the chain starts
    // null and the loop is skipped.
    for (const corvane::Class* klass = ScriptClassOf(object); klass != nullptr; klass = klass->GetParent())
    {
        if (name == klass->GetName() || name == std::string(klass->GetNamespace()) + "." + klass->GetName())
            return true;
    }
    // Script behaviours get here too, so they also match the engine classes they derive from. A
    // negative ID means the name is no engine class.
    const int32_t classID = ClassRegistry::NameToClassID(name.c_str());
    return classID >= 0 && ClassRegistry::IsDerivedFrom(object.GetDynamicClassID(), classID);
}
}

// Cuts the type down to its class name: for "PPtr<$Mover>", 12 characters, substr(5, 6) gives
// "$Mover", and without the "$" it is "Mover". An empty type fails the prefix test first, so
// back() is not called on an empty string.
bool FitsReferenceType(const Object& object, const char* referenceType)
{
    std::string name = referenceType;
    if (name.rfind("PPtr<", 0) != 0 || name.back() != '>')
        return false;
    name = name.substr(5, name.size() - 6);
    if (!name.empty() && name[0] == '$')
        name.erase(0, 1);
    return IsOfClassNamed(object, name);
}

std::string DescribedClassName(const Object& object)
{
    const corvane::Class* klass = ScriptClassOf(object);
    return klass != nullptr ? std::string(klass->GetName())
                            : std::string(ClassRegistry::ClassIDToName(object.GetDynamicClassID()));
}

std::string ResolveObjectPath(const std::string& holderPath, const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    // The joined path is worked off name by name, as a stack: "../C" from "/A/B" becomes
    // "/A/B/../C", which pushes A and B, pops B for "..", and pushes C, giving "/A/C".
    std::vector<std::string> names;
    const std::string joined = holderPath + "/" + path;
    size_t start = 0;
    while (start <= joined.size())
    {
        // After the last name find returns npos, which min turns into the size; start then becomes
        // size + 1 and ends the loop.
        const size_t end = std::min(joined.find('/', start), joined.size());
        const std::string name = joined.substr(start, end - start);
        start = end + 1;
        if (name.empty() || name == ".")
            continue;
        if (name == "..")
        {
            if (names.empty())
                return std::string();
            names.pop_back();
            continue;
        }
        names.push_back(name);
    }
    // Stays empty as well when the names cancel out, as ".." from "/A" does.
    std::string absolute;
    for (const std::string& name : names)
        absolute += "/" + name;
    return absolute;
}

bool DescribedReferences::AddAsset(const std::string& path, Object& asset, const std::string& jsonPath)
{
    // When the path is taken, emplace keeps the first asset. The map holds bare pointers, so an
    // asset must outlive the lookups.
    if (!m_Assets.emplace(path, &asset).second)
        return m_Faults.Add(jsonPath, "a second asset at the path \"" + path + "\"");
    return true;
}

Object* DescribedReferences::FindAsset(const std::string& path) const
{
    const auto found = m_Assets.find(path);
    return found != m_Assets.end() ? found->second : nullptr;
}

// The caller must have made sure that "ref" exists. The failing returns use the comma operator to
// record the fault and still yield null.
Object* DescribedReferences::FindSceneObject(const Json& reference, const std::string& path) const
{
    const Json& target = reference["ref"];
    if (!target.IsString())
        return m_Faults.Add(JsonMemberPath(path, "ref"), "must be a text, the path of a game object"), nullptr;
    if (m_Objects == nullptr)
        return m_Faults.Add(path, "no scene objects can be referenced here"), nullptr;
    const auto found = m_Objects->find(ResolveObjectPath(m_HolderPath, target.GetString()));
    if (found == m_Objects->end())
        return m_Faults.Add(path, std::string("no game object at \"") + target.GetString() + "\""), nullptr;
    Kestrum::GameObject& gameObject = *found->second;
    const auto component = reference.FindMember("component");
    if (component == reference.MemberEnd())
        return &gameObject;
    if (!component->value.IsString())
        return m_Faults.Add(JsonMemberPath(path, "component"), "must be a text, a class name"), nullptr;
    // With several fitting components, the first in the game object's order is taken.
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (IsOfClassNamed(*gameObject.GetComponentAtIndex(i), component->value.GetString()))
            return gameObject.GetComponentAtIndex(i);
    }
    m_Faults.Add(path, std::string("the game object \"") + target.GetString() + "\" has no " +
                           component->value.GetString() + " component");
    return nullptr;
}

// Writes instanceID only on success. When a reference has both members, "ref" wins over "asset".
bool DescribedReferences::Resolve(const Json& reference, const char* referenceType, const std::string& path,
                                  int32_t& instanceID) const
{
    Object* target = nullptr;
    if (reference.IsObject() && reference.HasMember("ref"))
    {
        target = FindSceneObject(reference, path);
        // FindSceneObject has already recorded the precise fault, so none is added here.
        if (target == nullptr)
            return false;
    }
    else if (reference.IsObject() && reference.HasMember("asset"))
    {
        const Json& asset = reference["asset"];
        if (!asset.IsString())
            return m_Faults.Add(JsonMemberPath(path, "asset"), "must be a text, the path of an asset");
        target = FindAsset(asset.GetString());
        if (target == nullptr)
            return m_Faults.Add(path, std::string("no asset at \"") + asset.GetString() + "\"");
    }
    else
        return m_Faults.Add(path, "must be a reference: {\"ref\": PATH}, {\"asset\": PATH} or null");

    // A game object stands for its component of the field's class.
    if (!FitsReferenceType(*target, referenceType))
    {
        // A component picked by "component" is no game object, so if it does not fit, it goes
        // straight to the fault instead of being swapped for a sibling.
        if (auto* gameObject = dynamic_cast<Kestrum::GameObject*>(target))
        {
            for (int32_t i = 0; i < gameObject->GetComponentCount(); ++i)
            {
                if (FitsReferenceType(*gameObject->GetComponentAtIndex(i), referenceType))
                {
                    instanceID = gameObject->GetComponentAtIndex(i)->GetInstanceID();
                    return true;
                }
            }
        }
        return m_Faults.Add(path,
                            "a " + DescribedClassName(*target) + " cannot be held by a field of type " + referenceType);
    }
    instanceID = target->GetInstanceID();
    return true;
}
