#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/Managers/GameManager.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"

#include <functional>
#include <map>
#include <vector>

// The project-wide names of tags, layers and sorting layers (manager slot 2). Game objects store
// tag numbers and layer indices; renderers and canvases store sorting-layer unique IDs and order by
// their position in the list. The defaults are always registered; the project's own come from the
// global managers file. Main thread only.
class TagManager : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = 78;
    static constexpr char kClassName[] = "TagManager";
    typedef GlobalGameManager Super;

    static constexpr int32_t kLayerCount = 32;
    // Tags of the project take the numbers from here; the stored form holds the range up to
    // kLastStoredTag, so numbers past it are refused.
    static constexpr uint32_t kFirstStoredTag = 20000;
    static constexpr uint32_t kLastStoredTag = 30000;
    // StringToTag of an unregistered name.
    static constexpr uint32_t kUndefinedTag = 0xFFFFFFFFu;

    // One sorting layer; unique ID 0 is always "Default".
    struct SortingLayerEntry
    {
        CoreString name;
        uint32_t uniqueID = 0;

        static constexpr size_t kMinimumStreamedSize = 8;
        static const char* GetTypeString() { return "SortingLayerEntry"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };
    typedef std::vector<SortingLayerEntry, stl_allocator<SortingLayerEntry, MemoryLabel::Resource>> SortingLayers;

    TagManager(MemoryLabel label, ObjectCreationMode mode);
    ~TagManager() override;

    // The default tags and built-in layers only, and the one sorting layer "Default".
    void Reset() override;
    // The collection of unreferenced assets does not scan it: it holds no references.
    bool IsCollectorLeaf() const override;
    int32_t GetDynamicClassID() const override;

    DECLARE_OBJECT_TRANSFER()

    // kUndefinedTag when the name is not registered.
    uint32_t StringToTag(const CoreString& name) const;
    // "" when the number is not registered.
    const CoreString& TagToString(uint32_t tag) const;
    // -1 when the name is not registered.
    int32_t NameToLayer(const CoreString& name) const;
    // The layer's name ("" when unnamed); an index outside 0-31 logs an error and gives "".
    const CoreString& LayerToName(int32_t index) const;

    // "Default" for 0, "<unknown layer>" for an ID no entry has.
    CoreString GetSortingLayerNameFromUniqueID(uint32_t uniqueID) const;
    // 0 for "" and for a name no entry has.
    uint32_t GetSortingLayerUniqueIDFromName(const CoreString& name) const;
    // The entry's position relative to "Default" (layers before it are negative); 0 for ID 0 and
    // for an ID no entry has.
    int32_t GetSortingLayerValueFromUniqueID(uint32_t uniqueID) const;
    bool IsSortingLayerUniqueIDValid(uint32_t uniqueID) const;
    const SortingLayers& GetSortingLayers() const { return m_SortingLayers; }

    // A duplicate name or number keeps the first registration and is logged.
    void RegisterDefaultTag(uint32_t tag, const CoreString& name);
    // index 0 to 31; a duplicate name or an already named layer keeps the first and is logged.
    void RegisterDefaultLayer(int32_t index, const CoreString& name);
    // Puts ("Default", 0) in front when no entry has unique ID 0.
    void EnsureDefaultSortingLayer();

private:
    typedef std::map<CoreString, uint32_t, std::less<CoreString>,
                     stl_allocator<std::pair<const CoreString, uint32_t>, MemoryLabel::Permanent>>
        StringToTagMap;
    typedef std::map<uint32_t, CoreString, std::less<uint32_t>,
                     stl_allocator<std::pair<const uint32_t, CoreString>, MemoryLabel::Permanent>>
        TagToStringMap;
    typedef std::map<CoreString, int32_t, std::less<CoreString>,
                     stl_allocator<std::pair<const CoreString, int32_t>, MemoryLabel::Permanent>>
        StringToLayerMap;
    typedef std::vector<CoreString, stl_allocator<CoreString, MemoryLabel::Resource>> NameList;

    // Stored tags numbered from kFirstStoredTag in order; empty names take no number.
    void RegisterStoredTags(const NameList& names);
    // Positions 8 on of a stored layer list name the project's layers.
    void RegisterStoredLayers(const NameList& names);
    NameList GetLayerNameList() const;
    NameList GetStoredTagNames() const;
    // Sorting layers read from a stream: the default one ensured, its position recorded.
    void SortingLayersRead();

    StringToTagMap m_StringToTag;
    TagToStringMap m_TagToString;
    StringToLayerMap m_StringToLayer;
    CoreString m_LayerNames[kLayerCount];
    SortingLayers m_SortingLayers;
    int32_t m_DefaultSortingLayerIndex;
};

// The manager of slot 2, which must exist.
TagManager& GetTagManager();
