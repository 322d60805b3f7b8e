#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"

#include <sparsehash/dense_hash_map>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

// Values by positive even instance ID, kept in pages of 1024 consecutive IDs that are made when
// their first ID is entered and freed when their last one is erased. For IDs handed out in
// ascending order (as the remapper hands them out) entering and finding walk memory in order, with
// no table to grow or rehash; a page number is found through a small hash map.
// An empty slot holds the value given at construction, which is never entered itself.
template<class Value>
class InstanceIDPages
{
public:
    static constexpr int32_t kIDsPerPage = 1024;

    explicit InstanceIDPages(const Value& emptyValue) : m_EmptyValue(emptyValue)
    {
        m_Pages.set_empty_key(InstanceIDMap::kEmptyKey);
        m_Pages.set_deleted_key(InstanceIDMap::kDeletedKey);
    }
    ~InstanceIDPages() { Clear(); }
    InstanceIDPages(const InstanceIDPages&) = delete;
    InstanceIDPages& operator=(const InstanceIDPages&) = delete;

    // The value of the ID; null when none was entered (or the ID is not positive and even).
    const Value* Find(int32_t instanceID) const
    {
        if (!IsPageable(instanceID))
            return nullptr;
        const auto page = m_Pages.find(PageNumber(instanceID));
        if (page == m_Pages.end())
            return nullptr;
        const Value& value = page->second->values[SlotIndex(instanceID)];
        return value == m_EmptyValue ? nullptr : &value;
    }
    // Enters or replaces the ID's value.
    void Insert(int32_t instanceID, const Value& value)
    {
        KS_ASSERT(IsPageable(instanceID) && !(value == m_EmptyValue));
        Page*& page = m_Pages[PageNumber(instanceID)];
        if (page == nullptr)
        {
            page = KS_NEW(Page, MemoryLabel::Serialization)();
            for (Value& slot : page->values)
                slot = m_EmptyValue;
        }
        Value& slot = page->values[SlotIndex(instanceID)];
        if (slot == m_EmptyValue)
        {
            ++page->used;
            ++m_Size;
        }
        slot = value;
    }
    // False when the ID had no value.
    bool Erase(int32_t instanceID)
    {
        if (!IsPageable(instanceID))
            return false;
        const auto found = m_Pages.find(PageNumber(instanceID));
        if (found == m_Pages.end())
            return false;
        Page* page = found->second;
        Value& slot = page->values[SlotIndex(instanceID)];
        if (slot == m_EmptyValue)
            return false;
        slot = m_EmptyValue;
        --m_Size;
        if (--page->used == 0)
        {
            KS_DELETE(page, MemoryLabel::Serialization);
            m_Pages.erase(found);
            // Clearing goes back to the smallest table.
            if (m_Pages.empty())
                m_Pages.clear();
        }
        return true;
    }
    void Clear()
    {
        for (const auto& entry : m_Pages)
            KS_DELETE(entry.second, MemoryLabel::Serialization);
        m_Pages.clear();
        m_Size = 0;
    }
    size_t size() const { return m_Size; }

private:
    struct Page
    {
        int32_t used = 0;
        Value values[kIDsPerPage];
    };

    static bool IsPageable(int32_t instanceID) { return instanceID > 0 && (instanceID & 1) == 0; }
    static int32_t PageNumber(int32_t instanceID) { return (instanceID / 2) / kIDsPerPage; }
    static size_t SlotIndex(int32_t instanceID) { return static_cast<size_t>((instanceID / 2) % kIDsPerPage); }

    typedef google::dense_hash_map<int32_t, Page*, InstanceIDHash, std::equal_to<int32_t>,
                                   stl_allocator<std::pair<const int32_t, Page*>, MemoryLabel::Serialization>>
        PageMap;

    Value m_EmptyValue;
    PageMap m_Pages;
    size_t m_Size = 0;
};
