/*
 * Keeps a clip's frame events in a list ordered by frame and created on first use. GetOrAddEvent
 * is the way in for building, as it finds or inserts the event for a frame, while FindEvent adds
 * no event. The copying New clones the events in their existing order, so the copy needs no sort.
 */
#include "BoneAnimation2D/ClipFrameKeyEvents.h"

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"
#include "BoneAnimation2D/FrameKeyEvent.h"

ClipFrameKeyEvents* ClipFrameKeyEvents::New(int32_t clipIndex)
{
    auto* clipEvents = static_cast<ClipFrameKeyEvents*>(corvane::NewObject(corvane::ClassOf<ClipFrameKeyEvents>()));
    clipEvents->clipIndex = clipIndex;
    clipEvents->events = EventList::New();
    return clipEvents;
}

ClipFrameKeyEvents* ClipFrameKeyEvents::New(ClipFrameKeyEvents* other)
{
    ClipFrameKeyEvents* clipEvents = New(other->clipIndex);
    for (FrameKeyEvent* event : *other->Events())
        clipEvents->events->Add(FrameKeyEvent::New(event));
    return clipEvents;
}

ClipFrameKeyEvents::EventList* ClipFrameKeyEvents::Events()
{
    if (events == nullptr)
        events = EventList::New();
    return events;
}

FrameKeyEvent* ClipFrameKeyEvents::GetOrAddEvent(int32_t frame)
{
    EventList* list = Events();
    for (int32_t i = list->get_Count() - 1; i >= 0; --i)
    {
        if (list->get_Item(i)->frame == frame)
            return list->get_Item(i);
    }
    // No event has this frame yet, so the new one ties with none in the sort: asking for 15 with
    // events at 0, 10 and 20 gives 0, 10, 15, 20. The pointer still names the new event after it
    // moves in the list.
    FrameKeyEvent* event = FrameKeyEvent::New(clipIndex, frame);
    list->Add(event);
    list->Sort(
        [](FrameKeyEvent* first, FrameKeyEvent* second) { return FrameKeyEventComparer::Compare(first, second); });
    return event;
}

FrameKeyEvent* ClipFrameKeyEvents::FindEvent(int32_t frame)
{
    for (FrameKeyEvent* event : *Events())
    {
        if (event->frame == frame)
            return event;
    }
    return nullptr;
}

CORVANE_DEFINE_CLASS(ClipFrameKeyEvents, BoneAnimation2DAssembly, "", "ClipFrameKeyEvents",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(clipIndex, corvane::kFieldPublic), CORVANE_FIELD(events, corvane::kFieldPublic),
                     CORVANE_METHOD(GetOrAddEvent), CORVANE_METHOD(FindEvent))
