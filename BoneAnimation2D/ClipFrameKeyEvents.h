#pragma once

#include "Platform/Corvane/System/GenericList.h"

class FrameKeyEvent;

// The frame key events of one clip, sorted by frame.
class ClipFrameKeyEvents : public corvane::Object
{
    CORVANE_CLASS(ClipFrameKeyEvents, corvane::Object)

public:
    using EventList = System::Collections::Generic::List<FrameKeyEvent*>;

    static ClipFrameKeyEvents* New(int32_t clipIndex);
    // A copy of every event with copies of its keys.
    static ClipFrameKeyEvents* New(ClipFrameKeyEvents* other);

    // The last event at the frame, or a new one put in frame order.
    FrameKeyEvent* GetOrAddEvent(int32_t frame);
    // The first event at the frame, or null.
    FrameKeyEvent* FindEvent(int32_t frame);

    int32_t clipIndex = 0;
    EventList* events = nullptr;

private:
    EventList* Events();
};
