/*
 * Owns the style, state and rect offset records handed to script code and keeps a list of the live
 * ones per type. Creating a record lists it, and deleting one first takes it off its list, so an
 * address that is not listed is ignored. Liveness checks compare addresses without reading through
 * them, which lets a stale pointer be tested. The lists are shared by all functions here without a
 * lock. The final release empties them, so a late delete finds nothing to free.
 */
#include "Runtime/IMGUI/GUIStyleRecords.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace
{
// Each type T has its own static list, created on first use.
template<class T>
std::vector<T*>& LiveRecords()
{
    static std::vector<T*> records;
    return records;
}

// A linear search, as is the one in Unlist, so the cost grows with the number of live records.
template<class T>
bool IsListed(const void* pointer)
{
    const std::vector<T*>& records = LiveRecords<T>();
    return pointer != nullptr && std::find(records.begin(), records.end(), pointer) != records.end();
}

// False when the record is not listed: released already, with the module.
template<class T>
bool Unlist(T* record)
{
    std::vector<T*>& records = LiveRecords<T>();
    auto found = std::find(records.begin(), records.end(), record);
    if (found == records.end())
        return false;
    records.erase(found);
    return true;
}

template<class T>
void DeleteAll()
{
    // Frees the records while the list still holds them, then clears it, since the pointers left
    // in it would dangle.
    for (T* record : LiveRecords<T>())
        KS_DELETE(record, MemoryLabel::Utility);
    LiveRecords<T>().clear();
}

// Layout groups make offsets by the hundred per layout pass: a set keeps their release cheap.
std::unordered_set<RectOffset*>& LiveOffsets()
{
    static std::unordered_set<RectOffset*> offsets;
    return offsets;
}

bool IsStateSlotOfLiveStyle(const void* pointer)
{
    // A state slot is a member inside its style and has no list entry of its own. Its address
    // counts as live for as long as the style that holds it is listed.
    for (const GUIStyle* style : LiveRecords<GUIStyle>())
    {
        const GUIStyleState* slots[] = {&style->m_Normal,   &style->m_Hover,   &style->m_Active,   &style->m_Focused,
                                        &style->m_OnNormal, &style->m_OnHover, &style->m_OnActive, &style->m_OnFocused};
        if (std::find(std::begin(slots), std::end(slots), pointer) != std::end(slots))
            return true;
    }
    return false;
}
}

GUIStyle* NewGUIStyleRecord(const GUIStyle* source)
{
    // The copy is a separate record, so deleting either one leaves the other listed.
    GUIStyle* style =
        source != nullptr ? KS_NEW(GUIStyle, MemoryLabel::Utility)(*source) : KS_NEW(GUIStyle, MemoryLabel::Utility)();
    LiveRecords<GUIStyle>().push_back(style);
    return style;
}

void DeleteGUIStyleRecord(GUIStyle* style)
{
    if (style == nullptr || !Unlist(style))
        return;
    KS_DELETE(style, MemoryLabel::Utility);
}

bool IsLiveGUIStyleRecord(const void* pointer)
{
    return IsListed<GUIStyle>(pointer);
}

GUIStyleState* NewGUIStyleStateRecord()
{
    GUIStyleState* state = KS_NEW(GUIStyleState, MemoryLabel::Utility)();
    LiveRecords<GUIStyleState>().push_back(state);
    return state;
}

void DeleteGUIStyleStateRecord(GUIStyleState* state)
{
    // A state slot inside a style passes the liveness check but is not listed here, so deleting it
    // does nothing. Its memory belongs to the style.
    if (state == nullptr || !Unlist(state))
        return;
    KS_DELETE(state, MemoryLabel::Utility);
}

bool IsLiveGUIStyleStateRecord(const void* pointer)
{
    return IsListed<GUIStyleState>(pointer) || IsStateSlotOfLiveStyle(pointer);
}

RectOffset* NewRectOffsetRecord()
{
    RectOffset* offset = KS_NEW(RectOffset, MemoryLabel::Utility)();
    LiveOffsets().insert(offset);
    return offset;
}

void DeleteRectOffsetRecord(RectOffset* offset)
{
    // Erasing from the set is test and removal in one step: a count of 0 means the offset was not
    // live.
    if (offset == nullptr || LiveOffsets().erase(offset) == 0)
        return;
    KS_DELETE(offset, MemoryLabel::Utility);
}

size_t GetRectOffsetRecordCount()
{
    return LiveOffsets().size();
}

void ReleaseGUIStyleRecords()
{
    for (RectOffset* offset : LiveOffsets())
        KS_DELETE(offset, MemoryLabel::Utility);
    LiveOffsets().clear();
    DeleteAll<GUIStyle>();
    DeleteAll<GUIStyleState>();
}
