/*
 * Builds sorted tables that map the hash of a property path to an offset, a kind and, for object
 * references, a class, and binds animation curves through them. Collect walks an object's type
 * tree and records the fields that can be animated, and BuildPropertyTable packs them into one
 * block. The two Bind...Property functions find the target on a transform's game object, fetch or
 * build its table, and let BindFromTable turn an entry into an address. Native tables hold offsets
 * into the component, script tables hold offsets into the script instance, so a table must be
 * paired with the matching base address.
 */
#include "Runtime/Animation/Bindings/PropertyTable.h"

#include "Runtime/Animation/Bindings/AnimationBindingRegistry.h"
#include "Runtime/CoreServices/Hashing/Crc32.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Scripts/CorvaneScript.h"
#include "Runtime/Scripting/Scripts/ScriptingManager.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeQueries.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace
{
constexpr uint32_t kScriptFieldOffsetBit = 0x80000000u;
// The element type code of class types.
constexpr int kClassElementType = 18;

struct TableBuild
{
    ScriptingClassPtr scriptClass;
    std::vector<PropertyEntry> entries;
};

// Takes and returns an unfinished CRC, so that a child can carry on from its parent's prefix.
uint32_t ExtendHash(uint32_t running, const char* text)
{
    return Crc32Update(running, text, std::strlen(text));
}

// The engine class of a script field of an engine-object type, or -1.
int32_t ObjectFieldClass(ScriptingClassPtr scriptClass, const char* name, int32_t& offset)
{
    ScriptingFieldPtr field = ScriptingClassGetFieldFromName(scriptClass, name);
    if (field == nullptr)
        return -1;
    ScriptingTypePtr type = ScriptingFieldGetType(field);
    if (type == nullptr || ScriptingTypeGetTypeEnum(type) != kClassElementType)
        return -1;
    const int32_t classID = GetScriptingManager().ScriptingClassToClassID(ScriptingTypeGetClass(type));
    offset = ScriptingFieldGetOffset(field);
    // Behaviour classes are refused here. offset may already have been written when -1 is
    // returned, so the caller tests the result first.
    if (classID == -1 || classID == 0 || classID == CorvaneBehaviour::kClassID || offset < 0)
        return -1;
    return classID;
}

void Collect(const TypeTreeIterator& node, uint32_t parentRunning, bool topLevel, TableBuild& build)
{
    // Extending the parent's CRC gives the same id as hashing the whole dotted path: "m_A", then
    // "." and "m_B" equals "m_A.m_B". Children are visited below even when this node yields no
    // entry.
    const uint32_t running = ExtendHash(topLevel ? parentRunning : Crc32Update(parentRunning, ".", 1), node.Name());
    const uint32_t id = Crc32Finish(running);
    const int32_t offset = node.ByteOffset();
    const int32_t kind = PropertyKind(node);
    if (build.scriptClass == nullptr)
    {
        // The sign test drops both -1 and offsets with the top bit set, leaving only offsets into
        // the native object.
        if (offset >= 0 && kind != 0)
            build.entries.push_back(PropertyEntry{id, offset, kind, -1});
    }
    else if (offset == -1 || (static_cast<uint32_t>(offset) & kScriptFieldOffsetBit) != 0)
    {
        // Nodes with plain native offsets never get here, so a script table leaves out the
        // behaviour's native fields. The marker bit is stripped: 0x80000018 is stored as 0x18.
        if (kind != 0 && offset != -1)
        {
            build.entries.push_back(PropertyEntry{
                id, static_cast<int32_t>(static_cast<uint32_t>(offset) & ~kScriptFieldOffsetBit), kind, -1});
        }
        else if (topLevel)
        {
            // The name is looked up directly in the script class, so this is done for top-level
            // nodes only. Kind 9 marks an object reference and is the one kind stored with an
            // objectClass; it is unrelated to the 9 of LegacyBoundValue.
            int32_t fieldOffset = -1;
            const int32_t objectClass = ObjectFieldClass(build.scriptClass, node.Name(), fieldOffset);
            if (objectClass != -1)
                build.entries.push_back(PropertyEntry{id, fieldOffset, 9, objectClass});
        }
    }
    for (TypeTreeIterator child = node.FirstChild(); child; child = child.NextSibling())
        Collect(child, running, false, build);
}
}

// The don't-animate flag wins over the type. 5 stands for a float and 6 for a bool, as in
// LegacyBoundValue, and 0 means no float curve can drive the field.
int32_t PropertyKind(const TypeTreeIterator& node)
{
    const uint32_t flags = node.GetNode().metaFlags;
    if ((flags & kMetaDontAnimate) != 0)
        return 0;
    const char* type = node.Type();
    if (std::strcmp(type, "float") == 0)
        return 5;
    if (std::strcmp(type, "bool") == 0)
        return 6;
    if (std::strcmp(type, "UInt8") == 0 && (flags & kMetaTreatIntegerAsBoolean) != 0)
        return 6;
    return 0;
}

PropertyTable* BuildPropertyTable(int32_t classID, ScriptingObjectPtr, ScriptingClassPtr scriptClass, Object& object)
{
    TypeTree tree(MemoryLabel::TypeTree);
    GenerateTypeTree(object, tree, 0);
    TableBuild build{scriptClass, {}};
    const TypeTreeIterator root(&tree, 0);
    // Starting at the root's children keeps the root's own name out of the ids.
    for (TypeTreeIterator child = root.FirstChild(); child; child = child.NextSibling())
        Collect(child, Crc32Init(), true, build);
    // FindPropertyEntry searches by halving, so it depends on this order.
    std::sort(build.entries.begin(), build.entries.end(),
              [](const PropertyEntry& a, const PropertyEntry& b) { return a.id < b.id; });

    // Header and entries share one block, with the entries right behind the header, so a single
    // free in DestroyPropertyTable releases both.
    const size_t bytes = sizeof(PropertyTable) + build.entries.size() * sizeof(PropertyEntry);
    void* block = KS_MALLOC_ALIGNED(bytes, 16, MemoryLabel::Animation);
    auto* table = new (block) PropertyTable{scriptClass, classID, build.entries.size(), nullptr};
    table->entries = reinterpret_cast<PropertyEntry*>(table + 1);
    std::copy(build.entries.begin(), build.entries.end(), table->entries);
    return table;
}

void DestroyPropertyTable(PropertyTable* table)
{
    if (table != nullptr)
        KS_FREE(table, MemoryLabel::Animation);
}

const PropertyEntry* FindPropertyEntry(const PropertyTable& table, uint32_t id)
{
    const PropertyEntry* end = table.entries + table.count;
    const PropertyEntry* begin = table.entries;
    const PropertyEntry* found =
        std::lower_bound(begin, end, id, [](const PropertyEntry& entry, uint32_t wanted) { return entry.id < wanted; });
    return found != end && found->id == id ? found : nullptr;
}

// Offsets count from baseAddress, which for scripts is not the address of target. Float curves fit
// kinds 5 and 6; reference curves fit kind 9 and return the field's class instead of a float bind
// type.
int32_t BindFromTable(const PropertyTable& table, const GenericBinding& binding, Object& target, void* baseAddress,
                      BoundCurve& bound)
{
    const PropertyEntry* entry = FindPropertyEntry(table, binding.attribute);
    if (entry == nullptr)
    {
        bound.kind = 0;
        return -1;
    }
    bound.targetPtr = static_cast<char*>(baseAddress) + entry->offset;
    bound.kind = entry->kind;
    bound.customBinding = nullptr;
    bound.targetObject = &target;
    int32_t type = -1;
    if (binding.isPPtrCurve == 0)
        type = entry->kind == 6 ? kBindFloatToBool : (entry->kind == 5 ? kBindFloat : -1);
    else if (entry->kind == 9)
        type = entry->objectClass;
    // A mismatch, such as a reference curve on a float field, also clears the address and target
    // filled in above.
    if (type == -1)
        bound = BoundCurve{};
    return type;
}

int32_t BindComponentProperty(AnimationBindingRegistry& registry, const GenericBinding& binding, Transform& transform,
                              BoundCurve& bound)
{
    Kestrum::GameObject* gameObject = transform.GetGameObjectPtr();
    Kestrum::Component* component =
        gameObject != nullptr ? gameObject->QueryComponentDerivedFrom(binding.classID) : nullptr;
    PropertyTable** slot = registry.ClassTableSlot(binding.classID);
    if (component == nullptr || slot == nullptr)
        return -1;
    // The table is built on first use from the component at hand and kept in the slot, so later
    // bindings of the class skip the layout work.
    if (*slot == nullptr)
        *slot = BuildPropertyTable(binding.classID, nullptr, nullptr, *component);
    return BindFromTable(**slot, binding, *component, component, bound);
}

int32_t BindScriptProperty(AnimationBindingRegistry& registry, const GenericBinding& binding, Transform& transform,
                           BoundCurve& bound)
{
    Object* script = InstanceIDToObject(binding.script.GetInstanceID());
    // The id may resolve to an object that is no script, which is then treated like a missing one.
    if (script != nullptr && !ClassRegistry::IsDerivedFrom(script->GetClassID(), CorvaneScript::kClassID))
        script = nullptr;
    Kestrum::GameObject* gameObject = transform.GetGameObjectPtr();
    auto* behaviour = gameObject != nullptr && script != nullptr
                          ? static_cast<CorvaneBehaviour*>(
                                FindComponentOfClassAndScript(*gameObject, CorvaneBehaviour::kClassID, script))
                          : nullptr;
    ScriptingObjectPtr instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
    if (instance == nullptr)
    {
        bound.kind = 0;
        return -1;
    }
    PropertyTable* table = registry.ScriptTable(behaviour->GetScriptClass(), instance, *behaviour);
    // The behaviour is the target object, but the base is its script instance, matching the
    // stripped offsets that Collect stored.
    return BindFromTable(*table, binding, *behaviour, const_cast<void*>(static_cast<const void*>(instance)), bound);
}
