#pragma once

#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/CoreServices/Hashing/SpookyHash.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <type_traits>
#include <vector>

// Keys order by their first word, then their second, both unsigned.
inline bool KeyLess(const Hash128& a, const Hash128& b)
{
    return a.first < b.first || (a.first == b.first && a.second < b.second);
}

// The key of an element: a bare hash is its own key, a record carries it in its `key` member.
inline const Hash128& KeyOf(const Hash128& element)
{
    return element;
}
template<typename Element>
const Hash128& KeyOf(const Element& element)
{
    return element.key;
}

// A set of keyed elements that the GI glue compares with the set it wants. Appending is cheap: the
// list is sorted, and its duplicate keys dropped, only when an ordered view is asked for; its
// content hash answers "same keys?" in one comparison and is recomputed only after a change.
template<typename Element>
class KeyedList
{
public:
    void Append(const Element& element)
    {
        m_Elements.push_back(element);
        MarkChanged();
    }

    // Sorts by key and keeps the first element of each run of equal keys.
    void Sort()
    {
        if (!m_NeedsSort)
            return;
        m_NeedsSort = false;
        if (m_Elements.size() < 2)
            return;
        std::sort(m_Elements.begin(), m_Elements.end(),
                  [](const Element& a, const Element& b) { return KeyLess(KeyOf(a), KeyOf(b)); });
        auto last = std::unique(m_Elements.begin(), m_Elements.end(),
                                [](const Element& a, const Element& b) { return KeyOf(a) == KeyOf(b); });
        m_Elements.erase(last, m_Elements.end());
    }

    std::optional<size_t> Find(const Hash128& key)
    {
        Sort();
        auto found =
            std::lower_bound(m_Elements.begin(), m_Elements.end(), key,
                             [](const Element& element, const Hash128& k) { return KeyLess(KeyOf(element), k); });
        if (found == m_Elements.end() || KeyOf(*found) != key)
            return std::nullopt;
        return static_cast<size_t>(found - m_Elements.begin());
    }

    // Constant time after the search: the last element takes the erased one's place.
    bool Erase(const Hash128& key)
    {
        std::optional<size_t> position = Find(key);
        if (!position)
            return false;
        m_Elements[*position] = m_Elements.back();
        m_Elements.pop_back();
        MarkChanged();
        return true;
    }

    void Clear()
    {
        std::vector<Element>().swap(m_Elements);
        MarkChanged();
    }

    // SpookyHash chained over the keys in order, each result the next key's seeds; empty is (0, 0).
    const Hash128& ContentHash()
    {
        if (m_HashStale)
        {
            Sort();
            m_ContentHash = Hash128();
            for (const Element& element : m_Elements)
                ComputeHash128(&KeyOf(element), sizeof(Hash128), m_ContentHash);
            m_HashStale = false;
        }
        return m_ContentHash;
    }

    template<typename Other>
    bool SameKeys(KeyedList<Other>& other)
    {
        return ContentHash() == other.ContentHash();
    }

    // The elements, in key order once sorted.
    const std::vector<Element>& Elements()
    {
        Sort();
        return m_Elements;
    }
    size_t Size() const { return m_Elements.size(); }
    bool Empty() const { return m_Elements.empty(); }

private:
    void MarkChanged()
    {
        m_NeedsSort = true;
        m_HashStale = true;
    }

    std::vector<Element> m_Elements;
    Hash128 m_ContentHash;
    bool m_NeedsSort = false;
    bool m_HashStale = false;
};

// What `want` holds that `have` lacks goes to `added` (as want's elements), what `have` holds that
// `want` lacks to `removed` (as have's elements); the result counts both. Equal content hashes are
// taken as equal lists without a walk.
template<typename Have, typename Want>
size_t Difference(KeyedList<Have>& have, KeyedList<Want>& want, std::vector<Want>& added, std::vector<Have>& removed)
{
    added.clear();
    removed.clear();
    if (have.SameKeys(want))
        return 0;
    const std::vector<Have>& haveElements = have.Elements();
    const std::vector<Want>& wantElements = want.Elements();
    size_t h = 0;
    size_t w = 0;
    while (h < haveElements.size() && w < wantElements.size())
    {
        const Hash128& haveKey = KeyOf(haveElements[h]);
        const Hash128& wantKey = KeyOf(wantElements[w]);
        if (KeyLess(haveKey, wantKey))
            removed.push_back(haveElements[h++]);
        else if (KeyLess(wantKey, haveKey))
            added.push_back(wantElements[w++]);
        else
        {
            ++h;
            ++w;
        }
    }
    removed.insert(removed.end(), haveElements.begin() + h, haveElements.end());
    added.insert(added.end(), wantElements.begin() + w, wantElements.end());
    return added.size() + removed.size();
}

// The element types of the glue's lists: the key first, the rest riding along.
struct LightListEntry
{
    Hash128 key;
    int instanceID = 0;
};

// A loaded system or probe set: keyed by its data hash, carrying the kit's GUID for removal.
struct LoadedItemEntry
{
    Hash128 key;
    Hash128 guid;
};

static_assert(std::is_standard_layout_v<LightListEntry> && std::is_standard_layout_v<LoadedItemEntry>);
