/*
 * Turns the gestures published by a set of static events into log lines. Start and OnDestroy both
 * go through Listen, which adds or removes one delegate per event, and the handlers format their
 * gesture into a stack buffer and pass it to one shared logging helper. Handlers are looked up by
 * name at run time, so the strings in Listen, the method names and the method table at the end
 * must agree.
 */
#include "Samples/Scripts/GestureLog.h"

#include "Game/Views/Presentation/GestureEvents.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"

#include <cstdio>

namespace Showcase
{
namespace
{
void NoteGesture(const char* line)
{
    KestrumEngine::Debug::Log(
        corvane::String::Concat(corvane::String::New("GestureLog: "), corvane::String::New(line)));
}

void NoteGestureAt(const char* event, KestrumEngine::Vector2 position)
{
    char line[96];
    // Coordinates are rounded to whole numbers, so (300.4, 399.6) prints as (300,400). A line too
    // long for the buffer is cut by snprintf, not written past its end.
    std::snprintf(line, sizeof(line), "%s at (%.0f,%.0f)", event, position.x, position.y);
    NoteGesture(line);
}

void NoteGestureDrag(const char* event, DragGesture* drag)
{
    char line[160];
    // The last two parts are empty unless their flag is set: a one-finger mouse drag with id 1
    // ends in "f1 id1 mouse", the same drag by touch in "f1 id1".
    std::snprintf(line, sizeof(line), "%s at (%.0f,%.0f) by (%.0f,%.0f) f%d id%d%s%s", event, drag->Position.x,
                  drag->Position.y, drag->Delta.x, drag->Delta.y, drag->FingerCount, drag->FingerId,
                  drag->FromMouse ? " mouse" : "", drag->QuickRelease ? " quick" : "");
    NoteGesture(line);
}

// Adds or removes this listener's method on one of the kit's events.
template<class Handler>
void ToggleGestureHandler(Handler*& event, GestureLog* listener, const char* method, bool on)
{
    // The lookup asks for a method with one parameter and its result is dereferenced at once, so
    // the name must belong to a registered handler.
    auto* handler = System::MulticastDelegate::New(corvane::ClassOf<Handler>(), listener,
                                                   *corvane::ClassOf<GestureLog>().FindMethod(method, 1));
    // The resulting delegate is stored back through the reference, which is how the event itself
    // changes. Removal gets a newly built delegate, not the one that was added, so it relies on a
    // match by listener and method.
    event = static_cast<Handler*>(on ? System::MulticastDelegate::Combine(event, handler)
                                     : System::MulticastDelegate::Remove(event, handler));
}
}

void GestureLog::Start()
{
    Listen(true);
}

void GestureLog::OnDestroy()
{
    // Undoes the additions made in Start. The events are static and outlive this object, so they
    // would otherwise still hold its handlers.
    Listen(false);
}

void GestureLog::Listen(bool on)
{
    // The same list serves adding and removing, so an event entered here is also dropped on
    // destroy. The delegate type is deduced from the event.
    ToggleGestureHandler(GestureEvents::TouchBegan, this, "OnTouchBegan", on);
    ToggleGestureHandler(GestureEvents::TouchEnded, this, "OnTouchEnded", on);
    ToggleGestureHandler(GestureEvents::DragStarted, this, "OnDragStarted", on);
    ToggleGestureHandler(GestureEvents::Drag, this, "OnDrag", on);
    ToggleGestureHandler(GestureEvents::DragEnded, this, "OnDragEnded", on);
    ToggleGestureHandler(GestureEvents::MultiFingerDragStarted, this, "OnMultiFingerDragStarted", on);
    ToggleGestureHandler(GestureEvents::TwoFingerDrag, this, "OnTwoFingerDrag", on);
    ToggleGestureHandler(GestureEvents::MultiFingerDragEnded, this, "OnMultiFingerDragEnded", on);
    ToggleGestureHandler(GestureEvents::TwoFingerDragEndedAt, this, "OnTwoFingerDragEndedAt", on);
    ToggleGestureHandler(GestureEvents::Pinch, this, "OnPinch", on);
    ToggleGestureHandler(GestureEvents::Twist, this, "OnTwist", on);
}

void GestureLog::OnTouchBegan(KestrumEngine::Vector2 position)
{
    NoteGestureAt("TouchBegan", position);
}

void GestureLog::OnTouchEnded(KestrumEngine::Vector2 position)
{
    NoteGestureAt("TouchEnded", position);
}

void GestureLog::OnDragStarted(DragGesture* drag)
{
    NoteGestureDrag("DragStarted", drag);
}

void GestureLog::OnDrag(DragGesture* drag)
{
    NoteGestureDrag("Drag", drag);
}

void GestureLog::OnDragEnded(DragGesture* drag)
{
    NoteGestureDrag("DragEnded", drag);
}

void GestureLog::OnMultiFingerDragStarted(DragGesture* drag)
{
    NoteGestureDrag("MultiFingerDragStarted", drag);
}

void GestureLog::OnTwoFingerDrag(DragGesture* drag)
{
    NoteGestureDrag("TwoFingerDrag", drag);
}

void GestureLog::OnMultiFingerDragEnded(DragGesture* drag)
{
    NoteGestureDrag("MultiFingerDragEnded", drag);
}

void GestureLog::OnTwoFingerDragEndedAt(KestrumEngine::Vector2 position)
{
    NoteGestureAt("TwoFingerDragEndedAt", position);
}

void GestureLog::OnPinch(PinchGesture* pinch)
{
    char line[64];
    std::snprintf(line, sizeof(line), "Pinch %.1f", pinch->Amount);
    NoteGesture(line);
}

void GestureLog::OnTwist(TwistGesture* twist)
{
    char line[64];
    std::snprintf(line, sizeof(line), "Twist %.1f", twist->Angle);
    NoteGesture(line);
}
}

CORVANE_DEFINE_CLASS(Showcase::GestureLog, SamplesAssembly, "Showcase", "GestureLog", corvane::kClassPublic,
                     CORVANE_METHOD(Start), CORVANE_METHOD(OnDestroy), CORVANE_METHOD(OnTouchBegan),
                     CORVANE_METHOD(OnTouchEnded), CORVANE_METHOD(OnDragStarted), CORVANE_METHOD(OnDrag),
                     CORVANE_METHOD(OnDragEnded), CORVANE_METHOD(OnMultiFingerDragStarted),
                     CORVANE_METHOD(OnTwoFingerDrag), CORVANE_METHOD(OnMultiFingerDragEnded),
                     CORVANE_METHOD(OnTwoFingerDragEndedAt), CORVANE_METHOD(OnPinch), CORVANE_METHOD(OnTwist))
