#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Math/Rect.h"

#include <cstdint>
#include <vector>

// The control IDs one behaviour or window handed out, in the order its GUI code asked for them.
// Matching hints in the same order on every event is what keeps an ID stable across the layout,
// input and repaint passes and from frame to frame.
struct ControlIDList
{
    // What the tab tracking of the current key-down event has seen so far.
    enum TabState : int32_t
    {
        kLookingForKeyboardControl = 1,
        kKeyboardControlSeen = 2,
        kControlAfterKeyboardControlSeen = 3,
    };

    struct Entry
    {
        int32_t hint;
        int32_t controlID;
        bool keyboardFocusable;
        Rectf rect;
    };

    // Rewinds the scan and forgets the tab tracking; the entries stay.
    void Rewind();

    int32_t tabState = kLookingForKeyboardControl;
    // Each -1 until seen in the current key-down event.
    int32_t firstKeyboardControl = -1;
    int32_t lastKeyboardControl = -1;
    int32_t previousKeyboardControl = -1;
    int32_t nextKeyboardControl = -1;
    bool hasKeyboardControl = false;
    std::vector<Entry, stl_allocator<Entry, MemoryLabel::Utility>> entries;
    // Index of the next entry to match.
    size_t scanPosition = 0;
};
