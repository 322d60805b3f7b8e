/*
 * Turns touches and mouse buttons into drag events raised through GestureEvents. Update only
 * watches for new contacts and starts a coroutine for each finger, finger group or button; the
 * coroutine then raises one start, any number of moves and one end. The two tracked lists keep a
 * finger or button from being followed twice. For a button the list is also the stop signal:
 * Update removes the entry and the coroutine's loop ends.
 */
#include "Game/Views/Presentation/DragGestureInput.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/GestureRecords.h"
#include "Game/Views/Presentation/GestureEvents.h"
#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/Services/Time.h"

#include <limits>

using KestrumEngine::Input;
using KestrumEngine::Vector2;

namespace drag_recognition
{
float Now()
{
    return KestrumEngine::Time::get_realtimeSinceStartup();
}

bool QuickRelease(float startTime)
{
    // The time runs from when the drag passed its threshold, not from the first contact. An unset
    // start of infinity would also count as quick, so callers ask only once a drag has begun.
    return Now() - startTime < DragGestureInput::kQuickReleaseSeconds;
}

Vector2 MousePosition()
{
    const KestrumEngine::Vector3 position = Input::get_mousePosition();
    return Vector2(position.x, position.y);
}
}

void DragGestureInput::Awake()
{
    Fingers();
    Buttons();
}

DragGestureInput::IdList* DragGestureInput::Fingers()
{
    // The list is made on first use, so it does not matter whether Awake has already run.
    if (TrackedFingers == nullptr)
        TrackedFingers = IdList::New();
    return TrackedFingers;
}

DragGestureInput::IdList* DragGestureInput::Buttons()
{
    if (TrackedButtons == nullptr)
        TrackedButtons = IdList::New();
    return TrackedButtons;
}

void DragGestureInput::Update()
{
    const int32_t count = Input::get_touchCount();
    // Forgetting the last group size lets the same number of fingers start a new group later: 2,
    // 1, 2 touches start two groups. Going 2, 3, 2 starts three, as each count differs from the
    // one before.
    if (count <= 1)
        LastMultiTouchCount = 1;
    if (count > 0)
    {
        corvane::Array<KestrumEngine::Touch>* touches = Input::get_touches();
        if (TrackEveryFinger)
        {
            for (int32_t i = 0; i < touches->get_Length(); ++i)
            {
                const int32_t finger = touches->UncheckedAt(i).get_fingerId();
                // TrackFinger adds the id before its first yield, so later frames find the finger
                // here and do not start a second coroutine.
                if (!Fingers()->Contains(finger))
                    StartCoroutine(TrackFinger(finger));
            }
        }
        else if (count == 1 && Fingers()->get_Count() == 0)
        {
            // In this mode a finger is followed only while it is the sole touch; a second one
            // makes TrackFinger end its drag.
            StartCoroutine(TrackFinger(touches->UncheckedAt(0).get_fingerId()));
        }
        if (count >= 2 && count != LastMultiTouchCount)
        {
            LastMultiTouchCount = count;
            StartCoroutine(TrackFingers(count));
        }
        // The mouse is not read in a frame with touches, so a touch that is also reported as a
        // mouse button starts no second drag while it is down.
        return;
    }
    for (int32_t button = 0; button < kMouseButtons; ++button)
    {
        if (Input::GetMouseButtonDown(button))
        {
            if (!Buttons()->Contains(button))
                StartCoroutine(TrackMouseButton(button));
        }
        else if (Input::GetMouseButtonUp(button) && Buttons()->Contains(button))
        {
            // This ends the loop in TrackMouseButton, which then raises the end event.
            Buttons()->Remove(button);
        }
    }
}

corvane::Enumerator DragGestureInput::TrackFinger(int32_t fingerId)
{
    Fingers()->Add(fingerId);
    const Vector2 start = GestureEvents::GetTouchByFingerId(fingerId).get_position();
    Vector2 last = start;
    bool dragging = false;
    float startTime = std::numeric_limits<float>::infinity();
    for (;;)
    {
        const int32_t count = Input::get_touchCount();
        // With every finger tracked, other touches coming or going do not matter as long as one
        // remains. Otherwise any count but one ends the drag.
        if (TrackEveryFinger ? count <= 0 : count != 1)
            break;
        KestrumEngine::Touch touch = GestureEvents::GetTouchByFingerId(fingerId);
        const Vector2 position = touch.get_position();
        // A finger that reads (0, 0) is gone.
        if (position == Vector2(0.0f, 0.0f))
            break;
        if (touch.get_phase() == kPhaseMoved)
        {
            // The distance must exceed the threshold. With a threshold of 10 and a start at (100,
            // 100), a finger at (106, 108) is exactly 10 away and starts nothing; at (109, 112) it
            // is 15 away and the start event carries the whole (9, 12). A further move to (112,
            // 112) is reported as (3, 0).
            if (!dragging && Vector2::Distance(start, position) > static_cast<float>(DragThreshold))
            {
                dragging = true;
                GestureEvents::RaiseDragStarted(DragGesture::New(position, position - start, 1, fingerId, false));
                startTime = drag_recognition::Now();
            }
            else if (dragging && position != last)
            {
                GestureEvents::RaiseDrag(DragGesture::New(position, position - last, 1, fingerId, false));
            }
            last = position;
        }
        else if (dragging && ReportStationary)
        {
            GestureEvents::RaiseDrag(DragGesture::New(position, Vector2(0.0f, 0.0f), 1, fingerId, false));
        }
        co_yield nullptr;
    }
    // The finger may be gone by now, so the end uses the last position seen moving and the total
    // from the start. A contact that never passed the threshold ends silently.
    if (dragging)
        GestureEvents::RaiseDragEnded(
            DragGesture::New(last, last - start, 1, fingerId, drag_recognition::QuickRelease(startTime), false));
    // Until this removal Update will not follow the same id again.
    Fingers()->Remove(fingerId);
}

corvane::Enumerator DragGestureInput::TrackFingers(int32_t touchCount)
{
    if (touchCount < 2)
        co_return;
    // The centre of the frame's touches.
    const auto centre = [touchCount]() {
        corvane::Array<KestrumEngine::Touch>* touches = Input::get_touches();
        Vector2 sum(0.0f, 0.0f);
        for (int32_t i = 0; i < touchCount && i < touches->get_Length(); ++i)
            sum = sum + touches->UncheckedAt(i).get_position();
        // Touches at (100, 100) and (200, 300) give the centre (150, 200).
        return sum / static_cast<float>(touchCount);
    };
    bool dragging = false;
    const Vector2 start = centre();
    Vector2 last = start;
    float startTime = std::numeric_limits<float>::infinity();
    // A finger added or lifted ends this group's drag; if two or more remain, Update starts a new
    // group for the new count.
    while (Input::get_touchCount() == touchCount)
    {
        const Vector2 position = centre();
        corvane::Array<KestrumEngine::Touch>* touches = Input::get_touches();
        bool allMoving = true;
        // One resting finger is enough to keep the whole group from counting as moving.
        for (int32_t i = 0; i < touches->get_Length(); ++i)
            allMoving = allMoving && touches->UncheckedAt(i).get_phase() == kPhaseMoved;
        bool together = true;
        if (allMoving)
            for (int32_t i = 0; i + 1 < touches->get_Length(); ++i)
                if (Vector2::Dot(touches->UncheckedAt(i).get_positionDelta().get_normalized(),
                                 touches->UncheckedAt(i + 1).get_positionDelta().get_normalized()) < kTogetherDot)
                    together = false;
        if (allMoving && together)
        {
            if (!dragging && Vector2::Distance(start, position) > static_cast<float>(DragThreshold))
            {
                dragging = true;
                GestureEvents::RaiseDragStarted(DragGesture::New(position, position - start, touchCount, 0, false));
                startTime = drag_recognition::Now();
            }
            else if (dragging && position != last)
            {
                GestureEvents::RaiseDrag(DragGesture::New(position, position - last, touchCount, 0, false));
            }
        }
        else if (dragging && ReportStationary)
        {
            GestureEvents::RaiseDrag(DragGesture::New(position, Vector2(0.0f, 0.0f), touchCount, 0, false));
        }
        // Unlike in TrackFinger, this advances in frames without an event too, so the next drag
        // reports only the movement since the previous frame.
        last = position;
        co_yield nullptr;
    }
    if (dragging)
        GestureEvents::RaiseDragEnded(
            DragGesture::New(last, last - start, touchCount, 0, drag_recognition::QuickRelease(startTime), false));
}

corvane::Enumerator DragGestureInput::TrackMouseButton(int32_t button)
{
    // The entry must be there before the loop below tests it, or the drag would end at once.
    Buttons()->Add(button);
    const Vector2 start = drag_recognition::MousePosition();
    Vector2 last = start;
    bool dragging = false;
    float startTime = std::numeric_limits<float>::infinity();
    while (Buttons()->Contains(button))
    {
        const Vector2 position = drag_recognition::MousePosition();
        // The mouse has no touch phase, so movement is judged by comparing positions between
        // passes.
        if (!dragging)
        {
            if (Vector2::Distance(start, position) > static_cast<float>(DragThreshold))
            {
                dragging = true;
                GestureEvents::RaiseDragStarted(DragGesture::New(position, position - start, 1, button, true));
                startTime = drag_recognition::Now();
            }
        }
        else if (position != last)
        {
            GestureEvents::RaiseDrag(DragGesture::New(position, position - last, 1, button, true));
        }
        else if (ReportStationary)
        {
            GestureEvents::RaiseDrag(DragGesture::New(position, Vector2(0.0f, 0.0f), 1, button, true));
        }
        last = position;
        co_yield nullptr;
    }
    // The loop ends without reading the mouse again, so the end event reports the position of the
    // last pass.
    if (dragging)
        GestureEvents::RaiseDragEnded(
            DragGesture::New(last, last - start, 1, button, drag_recognition::QuickRelease(startTime), true));
}

CORVANE_DEFINE_CLASS(DragGestureInput, GameAssembly, "", "DragGestureInput", corvane::kClassPublic,
                     CORVANE_FIELD(TrackedFingers, corvane::kFieldPrivate),
                     CORVANE_FIELD(TrackedButtons, corvane::kFieldPrivate),
                     CORVANE_FIELD(DragThreshold, corvane::kFieldPublic),
                     CORVANE_FIELD(TrackEveryFinger, corvane::kFieldPublic),
                     CORVANE_FIELD(ReportStationary, corvane::kFieldPublic),
                     CORVANE_FIELD(LastMultiTouchCount, corvane::kFieldPrivate), CORVANE_METHOD(Awake),
                     CORVANE_METHOD(Update), CORVANE_METHOD(TrackFinger), CORVANE_METHOD(TrackFingers),
                     CORVANE_METHOD(TrackMouseButton))
