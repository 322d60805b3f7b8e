/*
 * Answers which component classes need each other, exclude each other or may repeat on one game
 * object. The rules name a few classes, and the first query expands them through the class
 * registry into one sorted set of IDs per class, so that later queries are an array lookup plus at
 * most a search. The tables hang on one shared pointer that is filled without a lock. References
 * handed out point into them and end with FreeComponentRuleTables.
 */
#include "Runtime/ObjectModel/GameObjects/ComponentRequirements.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace
{
// Class IDs the rules name. Rules naming a class this build does not register are kept: they
// never apply.
enum RuleClassID : int32_t
{
    kTransform = 4,
    kCamera = 20,
    kMeshRenderer = 23,
    kRenderer = 25,
    kMeshFilter = 33,
    kRigidbody2D = 50,
    kCollider2D = 53,
    kRigidbody = 54,
    kCollider = 56,
    kBoxCollider2D = 61,
    kMeshCollider = 64,
    kBoxCollider = 65,
    kAudioListener = 81,
    kAudioSource = 82,
    kGUILayer = 92,
    kTextMesh = 102,
    kLight = 108,
    kCorvaneBehaviour = 114,
    kFlareLayer = 124,
    kGUIElement = 133,
    kSphereCollider = 135,
    kCapsuleCollider = 136,
    kNetworkView = 148,
    kParticleSystem = 198,
    kParticleSystemRenderer = 199,
    kSpriteRenderer = 212,
    kCanvas = 223,
    kRectTransform = 224,
};

// One rule stands for all pairs of its two lists: {54, 56} against {50, 53} yields 54-50, 54-53,
// 56-50 and 56-53.
struct ClassRule
{
    std::initializer_list<int32_t> classes;
    std::initializer_list<int32_t> others;
};

// Each class on the left (and every class deriving from it) requires each class on the right.
const ClassRule kRequirementRules[] = {
    {{kRenderer, kMeshFilter, kParticleSystem, kParticleSystemRenderer, kCamera, kLight, kSpriteRenderer, kRigidbody,
      kRigidbody2D, kCollider2D, kCollider, kGUIElement, kAudioSource, kAudioListener},
     {kTransform}},
    {{kTextMesh}, {kTransform, kMeshRenderer}},
    {{kFlareLayer, kGUILayer}, {kCamera}},
    {{kCanvas}, {kRectTransform}},
};

// Each class on the left conflicts with each on the right, and the other way round; derived
// classes inherit the rule.
const ClassRule kConflictRules[] = {
    {{kMeshFilter}, {kTextMesh, kSpriteRenderer}},
    {{kMeshRenderer}, {kSpriteRenderer}},
    {{kRigidbody, kCollider}, {kRigidbody2D, kCollider2D}},
};

// Compared by exact ID, so unlike the rules above, the permission does not pass to a class
// deriving from one of these.
const int32_t kAllowMultiple[] = {kAudioSource,    kCorvaneBehaviour, kNetworkView,  kBoxCollider,
                                  kSphereCollider, kCapsuleCollider,  kMeshCollider, kBoxCollider2D};

struct ComponentRuleTables
{
    // The arrays default-construct their sets, so the memory label is set here, before anything is
    // inserted.
    ComponentRuleTables()
    {
        for (dynamic_array<int32_t>& set : requirements)
            set.set_memory_label(MemoryLabel::BaseObject);
        for (dynamic_array<int32_t>& set : conflicts)
            set.set_memory_label(MemoryLabel::BaseObject);
    }

    std::array<dynamic_array<int32_t>, ClassRegistry::kClassCount> requirements;
    std::array<dynamic_array<int32_t>, ClassRegistry::kClassCount> conflicts;
    // Handed out for IDs outside the tables; being a member, it outlives the call that returns a
    // reference to it.
    const dynamic_array<int32_t> empty{MemoryLabel::BaseObject};
};

ComponentRuleTables* s_Tables = nullptr;

// Class IDs serve directly as array indexes, and a negative one would turn into a huge size_t.
bool IsInClassSpace(int32_t classID)
{
    return classID >= 0 && classID < ClassRegistry::kClassCount;
}

// Keeps the set ascending and free of duplicates, which the binary search in RequiresClass needs.
// Inserting 20 into {4, 23} finds index 1, appends to get {4, 23, 20} and rotates the tail to {4,
// 20, 23}.
void InsertSorted(dynamic_array<int32_t>& set, int32_t classID)
{
    const size_t index = static_cast<size_t>(std::lower_bound(set.begin(), set.end(), classID) - set.begin());
    if (index < set.size() && set[index] == classID)
        return;
    set.push_back(classID);
    std::rotate(set.begin() + index, set.end() - 1, set.end());
}

// Enters the other class for the class and every registered class deriving from it.
void EnterForClassAndDerived(std::array<dynamic_array<int32_t>, ClassRegistry::kClassCount>& table, int32_t classID,
                             int32_t other)
{
    if (!IsInClassSpace(classID))
        return;
    dynamic_array<int32_t> derived(MemoryLabel::TempAlloc);
    ClassRegistry::FindAllDerivedClasses(classID, derived, DerivedClasses::kIncludingAbstract);
    // The class itself is entered explicitly; should the derived list hold it too, InsertSorted
    // drops the repeat.
    InsertSorted(table[static_cast<size_t>(classID)], other);
    for (int32_t derivedID : derived)
        InsertSorted(table[static_cast<size_t>(derivedID)], other);
}

ComponentRuleTables& GetTables()
{
    if (s_Tables != nullptr)
        return *s_Tables;
    s_Tables = KS_NEW(ComponentRuleTables, MemoryLabel::BaseObject)();
    for (const ClassRule& rule : kRequirementRules)
    {
        for (int32_t classID : rule.classes)
        {
            for (int32_t required : rule.others)
                EnterForClassAndDerived(s_Tables->requirements, classID, required);
        }
    }
    for (const ClassRule& rule : kConflictRules)
    {
        for (int32_t classID : rule.classes)
        {
            for (int32_t other : rule.others)
            {
                // Entered in both directions, so that asking about either class finds the other.
                // The sets hold the IDs as the rule writes them: a class derived from 56 gets 50
                // and 53, not the classes derived from 53.
                EnterForClassAndDerived(s_Tables->conflicts, classID, other);
                EnterForClassAndDerived(s_Tables->conflicts, other, classID);
            }
        }
    }
    return *s_Tables;
}
}

const dynamic_array<int32_t>& GetRequiredClasses(int32_t classID)
{
    ComponentRuleTables& tables = GetTables();
    return IsInClassSpace(classID) ? tables.requirements[static_cast<size_t>(classID)] : tables.empty;
}

const dynamic_array<int32_t>& GetConflictingClasses(int32_t classID)
{
    ComponentRuleTables& tables = GetTables();
    return IsInClassSpace(classID) ? tables.conflicts[static_cast<size_t>(classID)] : tables.empty;
}

bool AllowsMultiple(int32_t classID)
{
    return std::find(std::begin(kAllowMultiple), std::end(kAllowMultiple), classID) != std::end(kAllowMultiple);
}

bool RequiresClass(int32_t classID, int32_t requiredClassID)
{
    const dynamic_array<int32_t>& required = GetRequiredClasses(classID);
    return std::binary_search(required.begin(), required.end(), requiredClassID);
}

void FreeComponentRuleTables()
{
    KS_DELETE(s_Tables, MemoryLabel::BaseObject);
    // Null is what makes GetTables build again; otherwise it would hand out the freed tables.
    s_Tables = nullptr;
}
