/*
 * Keeps two-way lookups between names and numbers for tags and layers, plus an ordered list of
 * sorting layers. Reset empties the tables and registers the defaults; the stored-name methods
 * then add the project's names through the same two Register methods, where the first registration
 * of a key wins, so Reset has to come first. Lookups change nothing and answer an unknown key with
 * a fixed fallback. Sorting layers are found by linear search, and their order values are measured
 * from the recorded position of the default entry, which must be refreshed whenever the list
 * changes.
 */
#include "Runtime/ObjectModel/Managers/TagManager.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"

namespace
{
struct NumberedName
{
    int32_t number;
    const char* name;
};

// Registered by Reset, in this order; tag 4 has none.
constexpr NumberedName kDefaultTags[] = {
    {0, "Untagged"},   {1, "Respawn"},        {2, "Finish"}, {3, "EditorOnly"},
    {5, "MainCamera"}, {7, "GameController"}, {6, "Player"},
};
// Layers 3, 6 and 7 are built in but unnamed; 8 to 31 belong to the project.
constexpr NumberedName kBuiltinLayers[] = {
    {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"},
};
constexpr int32_t kFirstUserLayer = 8;

// Lookups that return a reference need an object that outlives the call, so misses share this one
// static string.
const CoreString& EmptyName()
{
    static const CoreString empty;
    return empty;
}
}

// Registers nothing: the name tables stay empty until Reset or a Register call fills them.
TagManager::TagManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_DefaultSortingLayerIndex(0)
{
}

TagManager::~TagManager() = default;

void TagManager::Reset()
{
    Super::Reset();
    // Clearing must precede the registrations below, because an insert never replaces an existing
    // key and old names would survive.
    m_StringToTag.clear();
    m_TagToString.clear();
    m_StringToLayer.clear();
    for (CoreString& name : m_LayerNames)
        name.clear();
    m_SortingLayers.clear();
    m_SortingLayers.push_back(SortingLayerEntry{CoreString("Default"), 0});
    m_DefaultSortingLayerIndex = 0;

    for (const NumberedName& tag : kDefaultTags)
        RegisterDefaultTag(static_cast<uint32_t>(tag.number), CoreString(tag.name));
    for (const NumberedName& layer : kBuiltinLayers)
        RegisterDefaultLayer(layer.number, CoreString(layer.name));
}

bool TagManager::IsCollectorLeaf() const
{
    return true;
}

int32_t TagManager::GetDynamicClassID() const
{
    return kClassID;
}

// A miss can't be reported as 0, since 0 is the number of "Untagged".
uint32_t TagManager::StringToTag(const CoreString& name) const
{
    const StringToTagMap::const_iterator found = m_StringToTag.find(name);
    return found != m_StringToTag.end() ? found->second : kUndefinedTag;
}

const CoreString& TagManager::TagToString(uint32_t tag) const
{
    const TagToStringMap::const_iterator found = m_TagToString.find(tag);
    return found != m_TagToString.end() ? found->second : EmptyName();
}

int32_t TagManager::NameToLayer(const CoreString& name) const
{
    const StringToLayerMap::const_iterator found = m_StringToLayer.find(name);
    return found != m_StringToLayer.end() ? found->second : -1;
}

const CoreString& TagManager::LayerToName(int32_t index) const
{
    // The unsigned cast lets one comparison reject both ends: -1 becomes 4294967295, which is not
    // below 32.
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(kLayerCount))
    {
        ErrorStringF("Layer index out of bounds");
        return EmptyName();
    }
    return m_LayerNames[index];
}

CoreString TagManager::GetSortingLayerNameFromUniqueID(uint32_t uniqueID) const
{
    if (uniqueID == 0)
        return CoreString("Default");
    for (const SortingLayerEntry& entry : m_SortingLayers)
    {
        if (entry.uniqueID == uniqueID)
            return entry.name;
    }
    return CoreString("<unknown layer>");
}

// A result of 0 is ambiguous: it stands for "Default" as well as for a name that was not found.
uint32_t TagManager::GetSortingLayerUniqueIDFromName(const CoreString& name) const
{
    if (name.empty())
        return 0;
    for (const SortingLayerEntry& entry : m_SortingLayers)
    {
        if (entry.name == name)
            return entry.uniqueID;
    }
    return 0;
}

// With the list Back (5), Default (0), Front (9), the default index is 1, so ID 5 gives 0 - 1 = -1
// and ID 9 gives 2 - 1 = 1. An unknown ID sorts like "Default"; IsSortingLayerUniqueIDValid tells
// the two apart.
int32_t TagManager::GetSortingLayerValueFromUniqueID(uint32_t uniqueID) const
{
    if (uniqueID == 0)
        return 0;
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
    {
        if (m_SortingLayers[i].uniqueID == uniqueID)
            return static_cast<int32_t>(i) - m_DefaultSortingLayerIndex;
    }
    return 0;
}

bool TagManager::IsSortingLayerUniqueIDValid(uint32_t uniqueID) const
{
    if (uniqueID == 0)
        return true;
    for (const SortingLayerEntry& entry : m_SortingLayers)
    {
        if (entry.uniqueID == uniqueID)
            return true;
    }
    return false;
}

// The two maps are filled independently. If "Player" arrives again as 20000, the name still
// resolves to 6, but 20000 also maps to "Player", so GetStoredTagNames still lists it.
void TagManager::RegisterDefaultTag(uint32_t tag, const CoreString& name)
{
    if (!m_StringToTag.insert(std::make_pair(name, tag)).second && !name.empty())
        LogStringF(GetInstanceID(), "Default GameObject Tag: %s already registered", name.c_str());
    if (!m_TagToString.insert(std::make_pair(tag, name)).second)
        LogStringF(GetInstanceID(), "Default GameObject Tag for name: %s already registered", name.c_str());
}

void TagManager::RegisterDefaultLayer(int32_t index, const CoreString& name)
{
    KS_ASSERT(index >= 0 && index < kLayerCount);
    // Unnamed stored layers arrive here with empty names, so repeats of the empty name are
    // expected and not logged.
    if (!m_StringToLayer.insert(std::make_pair(name, index)).second && !name.empty())
        LogStringF(GetInstanceID(), "Default GameObject BitMask: %s already registered", name.c_str());
    if (!m_LayerNames[index].empty())
    {
        LogStringF(GetInstanceID(), "Default GameObject BitMask for name: %s already registered", name.c_str());
        return;
    }
    m_LayerNames[index] = name;
}

// Inserting in front shifts the other entries by one and leaves m_DefaultSortingLayerIndex alone;
// SortingLayersRead records the position afterwards.
void TagManager::EnsureDefaultSortingLayer()
{
    for (const SortingLayerEntry& entry : m_SortingLayers)
    {
        if (entry.uniqueID == 0)
            return;
    }
    m_SortingLayers.insert(m_SortingLayers.begin(), SortingLayerEntry{CoreString("Default"), 0});
}

void TagManager::RegisterStoredTags(const NameList& names)
{
    uint32_t tag = kFirstStoredTag;
    for (const CoreString& name : names)
    {
        if (name.empty())
            continue;
        // Numbers past the stored range would be lost when the tags are written again.
        if (tag > kLastStoredTag)
        {
            ErrorStringF(GetInstanceID(), "Tag '%s' is not registered: no more than %u tags can be stored.",
                         name.c_str(), kLastStoredTag - kFirstStoredTag + 1);
            continue;
        }
        RegisterDefaultTag(tag++, name);
    }
}

void TagManager::RegisterStoredLayers(const NameList& names)
{
    // Entries past 32 are ignored, and a list of 8 or fewer registers nothing. With 10 names, only
    // layers 8 and 9 are registered; the lower positions are left to Reset.
    const size_t count = names.size() < static_cast<size_t>(kLayerCount) ? names.size() : kLayerCount;
    for (size_t index = kFirstUserLayer; index < count; ++index)
        RegisterDefaultLayer(static_cast<int32_t>(index), names[index]);
}

// Unnamed layers stay in the list as empty strings, because a name's position is its layer index.
TagManager::NameList TagManager::GetLayerNameList() const
{
    return NameList(std::begin(m_LayerNames), std::end(m_LayerNames));
}

TagManager::NameList TagManager::GetStoredTagNames() const
{
    NameList names;
    // The map is sorted by number, so lower_bound skips the defaults (0 to 7) and names come out
    // ascending. Registering them again in that order restores the same numbers, provided the
    // range has no gaps or empty names.
    for (TagToStringMap::const_iterator tag = m_TagToString.lower_bound(kFirstStoredTag);
         tag != m_TagToString.end() && tag->first <= kLastStoredTag; ++tag)
        names.push_back(tag->second);
    return names;
}

// Call after m_SortingLayers has been replaced. The default entry must be ensured before the
// search, since inserting it moves positions; the first entry with ID 0 is the one recorded.
void TagManager::SortingLayersRead()
{
    EnsureDefaultSortingLayer();
    m_DefaultSortingLayerIndex = 0;
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
    {
        if (m_SortingLayers[i].uniqueID == 0)
        {
            m_DefaultSortingLayerIndex = static_cast<int32_t>(i);
            break;
        }
    }
}

// The cast is unchecked, so the slot has to hold a TagManager.
TagManager& GetTagManager()
{
    return static_cast<TagManager&>(GetManagerInSlot(kTagManagerSlot));
}
