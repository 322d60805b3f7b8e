#pragma once

#include "Runtime/GI/Enlighten/KeyedList.h"

#include <vector>

// GUIDs waiting for work, kept in ascending order without repeats, so each is handled once.
class OrderedGuidQueue
{
public:
    // False when the GUID is queued already.
    bool Insert(const Hash128& guid)
    {
        auto position = std::lower_bound(m_Guids.begin(), m_Guids.end(), guid, KeyLess);
        if (position != m_Guids.end() && *position == guid)
            return false;
        m_Guids.insert(position, guid);
        return true;
    }

    void Clear() { m_Guids.clear(); }
    bool Empty() const { return m_Guids.empty(); }
    size_t Size() const { return m_Guids.size(); }
    std::vector<Hash128>::const_iterator begin() const { return m_Guids.begin(); }
    std::vector<Hash128>::const_iterator end() const { return m_Guids.end(); }

private:
    std::vector<Hash128> m_Guids;
};
