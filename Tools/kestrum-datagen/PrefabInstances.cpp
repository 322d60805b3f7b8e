/*
 * Replaces prefab instances in a JSON object list by full copies of their prefabs. List walks the
 * objects and their children, and Instance copies a definition, expands that copy through List
 * again, and then lays the instance's own members over it. The recursion shares the stack of open
 * prefab names, which finds cycles, and a running count of copied objects, which bounds the
 * growth. The definitions are only read, so they stay as written for later instances.
 */
#include "Tools/kestrum-datagen/PrefabInstances.h"

#include "Tools/kestrum-datagen/DescriptionFaults.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace
{
typedef rapidjson::Value Json;
typedef rapidjson::Document::AllocatorType Allocator;

// Deeper prefab nesting than any scene needs; it is refused before it can exhaust the stack.
constexpr size_t kMaxPrefabNesting = 32;
// Instances of instances multiply: past this many copied objects a description is refused
// instead of growing without bound.
constexpr size_t kMaxExpandedObjects = 100000;

// Counts the object and all its descendants as written: a root with two childless children gives
// 3. A nested instance counts as one here and adds its own prefab's objects when it is expanded.
size_t CountObjects(const Json& object)
{
    size_t count = 1;
    if (object.IsObject() && object.HasMember("children") && object["children"].IsArray())
    {
        for (const Json& child : object["children"].GetArray())
            count += CountObjects(child);
    }
    return count;
}

// Holds the state of one expansion. Its methods return false at the first fault, with the path and
// reason in m_Error, and the list may then be partly expanded.
class Expander
{
public:
    Expander(const Json* prefabs, Allocator& allocator, std::string& error)
        : m_Prefabs(prefabs),
          m_Allocator(allocator),
          m_Error(error)
    {
    }

    // The instances being expanded are inside the prefab's definition.
    void Within(const std::string& prefab) { m_Nesting.push_back(prefab); }

    bool List(Json& objects, const std::string& path)
    {
        // A value that is not a list is passed over without a fault, so the caller has to check
        // the kind itself.
        if (!objects.IsArray())
            return true;
        for (rapidjson::SizeType i = 0; i < objects.Size(); ++i)
        {
            const std::string at = JsonElementPath(path, i);
            if (objects[i].IsObject() && objects[i].HasMember("prefab") && !Instance(objects[i], at))
                return false;
            // Done after Instance has replaced the element, so that children added by the instance
            // or by its overrides are expanded too. By then the prefab is off the nesting stack,
            // so such a child may use the same prefab again without counting as a cycle.
            if (objects[i].IsObject() && objects[i].HasMember("children") &&
                !List(objects[i]["children"], JsonMemberPath(at, "children")))
                return false;
        }
        return true;
    }

private:
    bool Fail(const std::string& path, const std::string& what)
    {
        m_Error = path + ": " + what;
        return false;
    }

    // Replaces the instance by its prefab's copy with the instance's members laid over it.
    bool Instance(Json& instance, const std::string& path)
    {
        const Json& name = instance["prefab"];
        if (!name.IsString())
            return Fail(JsonMemberPath(path, "prefab"), "must be a text, the path of a prefab");
        const std::string prefab = name.GetString();
        if (m_Prefabs == nullptr || !m_Prefabs->IsObject() || !m_Prefabs->HasMember(prefab.c_str()))
            return Fail(JsonMemberPath(path, "prefab"), "no prefab \"" + prefab + "\"");
        // The stack holds the prefabs whose definitions are open. If A holds B and B holds A, the
        // stack is A, B when A is met again.
        if (std::find(m_Nesting.begin(), m_Nesting.end(), prefab) != m_Nesting.end())
            return Fail(JsonMemberPath(path, "prefab"), "the prefab \"" + prefab + "\" contains itself");
        if (m_Nesting.size() >= kMaxPrefabNesting)
            return Fail(JsonMemberPath(path, "prefab"),
                        "prefabs nest deeper than " + std::to_string(kMaxPrefabNesting) + " levels");
        const Json& definition = (*m_Prefabs)[prefab.c_str()];
        if (!definition.IsObject())
            return Fail("prefabs." + prefab, "must be an object, the prefab's root game object");
        // Added up before copying, over the whole expansion. A prefab whose root has ten children,
        // each an instance of a 10-object prefab, adds 11 and then ten times 10, so 111.
        m_Copied += CountObjects(definition);
        if (m_Copied > kMaxExpandedObjects)
            return Fail(JsonMemberPath(path, "prefab"),
                        "prefab instances copy more than " + std::to_string(kMaxExpandedObjects) + " objects");
        // The copy is expanded as a list of one, so a prefab that is itself an instance works too.
        Json copy(rapidjson::kArrayType);
        // A deep copy, since the steps below change it and other instances need the definition
        // untouched.
        copy.PushBack(Json(definition, m_Allocator), m_Allocator);
        m_Nesting.push_back(prefab);
        const bool expanded = List(copy, "prefabs." + prefab);
        // Taken off on failure as well, so pushes and pops stay paired.
        m_Nesting.pop_back();
        if (!expanded)
            return false;
        Json& root = copy[0];
        // Members are laid over in the order they are written, so an override can name a child
        // added by this instance only if "children" comes before "overrides".
        for (const auto& member : std::as_const(instance).GetObject())
        {
            const char* key = member.name.GetString();
            if (std::strcmp(key, "prefab") == 0)
                continue;
            if (std::strcmp(key, "overrides") == 0)
            {
                if (!Overrides(root, member.value, JsonMemberPath(path, key)))
                    return false;
                continue;
            }
            if (!LayOver(root, key, member.value, JsonMemberPath(path, key)))
                return false;
        }
        // Comes last, because the loop above still reads the instance's members.
        instance = std::move(root);
        return true;
    }

    bool Overrides(Json& root, const Json& overrides, const std::string& path)
    {
        if (!overrides.IsObject())
            return Fail(path, "must be an object of descendant paths");
        for (const auto& entry : overrides.GetObject())
        {
            const std::string at = JsonMemberPath(path, entry.name.GetString());
            // The path starts below the root: "Arm/Hand" means the child Hand of the root's child
            // Arm, and the root's own name is not part of it.
            Json* target = Descendant(root, entry.name.GetString());
            if (target == nullptr)
                return Fail(at, std::string("the prefab has no descendant \"") + entry.name.GetString() + "\"");
            if (!entry.value.IsObject())
                return Fail(at, "must be an object of members to lay over");
            for (const auto& member : entry.value.GetObject())
            {
                if (!LayOver(*target, member.name.GetString(), member.value,
                             JsonMemberPath(at, member.name.GetString())))
                    return false;
            }
        }
        return true;
    }

    // The descendant named by "Child/Grandchild".
    static Json* Descendant(Json& root, const std::string& path)
    {
        Json* current = &root;
        size_t start = 0;
        while (current != nullptr && start <= path.size())
        {
            // Without another slash find gives npos, which min turns into the end of the text. The
            // next start then lies past the end and the loop stops after this name.
            const size_t end = std::min(path.find('/', start), path.size());
            const std::string name = path.substr(start, end - start);
            start = end + 1;
            Json* found = nullptr;
            if (current->HasMember("children") && (*current)["children"].IsArray())
            {
                for (Json& child : (*current)["children"].GetArray())
                {
                    // Among siblings of the same name the first one in the list is taken.
                    if (found == nullptr && child.IsObject() && child.HasMember("name") && child["name"].IsString() &&
                        name == child["name"].GetString())
                        found = &child;
                }
            }
            current = found;
        }
        return current;
    }

    // Lays one member over the target. The two list members grow or merge, while any other member
    // is replaced whole, so a new "position" does not mix with the old one.
    bool LayOver(Json& target, const char* key, const Json& value, const std::string& path)
    {
        if (std::strcmp(key, "children") == 0 || std::strcmp(key, "components") == 0)
        {
            if (!value.IsArray())
                return Fail(path, "must be a list");
            if (!target.HasMember(key))
                target.AddMember(Json(key, m_Allocator), Json(rapidjson::kArrayType), m_Allocator);
            // Looked up after AddMember, which may move the object's members in memory.
            Json& list = target[key];
            if (!list.IsArray())
                return Fail(path, "the prefab's list is not a list");
            for (const Json& entry : value.GetArray())
            {
                // Children are not matched by name: a child named like one of the prefab's becomes
                // a second child. Only components merge.
                Json* same = std::strcmp(key, "components") == 0 ? SameComponent(list, entry) : nullptr;
                if (same == nullptr)
                {
                    list.PushBack(Json(entry, m_Allocator), m_Allocator);
                    continue;
                }
                // SameComponent returns null for an entry that is not an object, so the entry has
                // fields here. Laying {"class": "X", "size": 8} over {"class": "X", "size": 5,
                // "on": true} gives size 8 and keeps "on".
                for (const auto& field : entry.GetObject())
                {
                    if (same->HasMember(field.name))
                        (*same)[field.name] = Json(field.value, m_Allocator);
                    else
                        same->AddMember(Json(field.name, m_Allocator), Json(field.value, m_Allocator), m_Allocator);
                }
            }
            return true;
        }
        if (target.HasMember(key))
            target[key] = Json(value, m_Allocator);
        else
            target.AddMember(Json(key, m_Allocator), Json(value, m_Allocator), m_Allocator);
        return true;
    }

    // The entry of the list with the same "class" or "script" as the entry.
    static Json* SameComponent(Json& list, const Json& entry)
    {
        if (!entry.IsObject())
            return nullptr;
        // "class" is tried before "script", and the first match in the list wins. An entry with
        // neither is always added as new.
        for (const char* kind : {"class", "script"})
        {
            if (!entry.HasMember(kind))
                continue;
            for (Json& candidate : list.GetArray())
            {
                if (candidate.IsObject() && candidate.HasMember(kind) && candidate[kind] == entry[kind])
                    return &candidate;
            }
        }
        return nullptr;
    }

    // Null when the description has no prefabs; each instance is then reported as unknown.
    const Json* m_Prefabs;
    Allocator& m_Allocator;
    std::string& m_Error;
    // Names of the prefabs being expanded, outermost first.
    std::vector<std::string> m_Nesting;
    size_t m_Copied = 0;
};
}

bool ExpandPrefabInstances(const Json* prefabs, Json& objects, Allocator& allocator, const std::string& path,
                           const std::string& within, std::string& error)
{
    // A new Expander for each call, so the limit on copied objects starts from zero each time.
    Expander expander(prefabs, allocator, error);
    // Puts the list's own prefab on the stack, so that an instance of it inside its own definition
    // is refused as a cycle.
    if (!within.empty())
        expander.Within(within);
    return expander.List(objects, path);
}
