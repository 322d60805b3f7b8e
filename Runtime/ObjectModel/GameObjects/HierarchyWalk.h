#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"

#include <cstddef>

// Depth-first walk of a transform's subtree, children in sibling order, with an explicit stack
// instead of recursion: hierarchies read from files can be far deeper than the call stack.
//
// enter(transform, father, own) runs when the walk reaches a transform; father points at the
// state its father's enter left (null for the top), own is the transform's state to fill. It
// returns whether the walk goes into the children. leave(transform, own) runs once the children
// are done (only for transforms whose enter returned true). A child count is read again at every
// step, as the recursive form would: calls made by enter and leave may change the hierarchy.
template<class State, class Enter, class Leave>
void WalkHierarchy(Transform& top, Enter enter, Leave leave)
{
    struct Frame
    {
        Transform* transform;
        size_t nextChild;
        State state;
    };
    // Shallow hierarchies stay in the inline frames; deeper ones spill into the array.
    constexpr size_t kInlineFrames = 32;
    Frame inlineFrames[kInlineFrames];
    dynamic_array<Frame> spilled(MemoryLabel::TempAlloc);
    size_t depth = 0;
    auto frameAt = [&](size_t index) -> Frame& {
        return index < kInlineFrames ? inlineFrames[index] : spilled[index - kInlineFrames];
    };
    auto push = [&](Transform& transform, const State* father) -> bool {
        if (depth >= kInlineFrames && spilled.size() <= depth - kInlineFrames)
            spilled.push_back(Frame());
        Frame& frame = frameAt(depth);
        frame.transform = &transform;
        frame.nextChild = 0;
        frame.state = State();
        if (!enter(transform, father, frame.state))
            return false;
        ++depth;
        return true;
    };

    push(top, nullptr);
    while (depth != 0)
    {
        Frame& frame = frameAt(depth - 1);
        if (frame.nextChild >= frame.transform->GetChildrenCount())
        {
            --depth;
            leave(*frame.transform, frame.state);
            continue;
        }
        Transform* child = frame.transform->GetChild(frame.nextChild++);
        const State fatherState = frame.state;
        if (child != nullptr)
            push(*child, &fatherState);
    }
}

// The same walk when nothing is left to do after the children.
template<class State, class Enter>
void WalkHierarchy(Transform& top, Enter enter)
{
    WalkHierarchy<State>(top, enter, [](Transform&, State&) {});
}

// State of walks that carry nothing from a transform to its children.
struct NoWalkState
{
};
