/*
 * Maps each incoming event to one of the trigger's lists and runs it through RunGuarded. Hover,
 * press and selection choose between two lists by their flag; the other events have one list each.
 * The static current pointer is both the lock shared by all triggers and the way for a callback to
 * learn which trigger is calling it.
 */
#include "WidgetKit/Input/KitEventTrigger.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/WidgetKitAssembly.h"

namespace
{
// Clears the running trigger however the list ends, so one throwing callback does not silence
// every trigger after it.
class RunningTrigger
{
public:
    explicit RunningTrigger(KitEventTrigger* trigger) { KitEventTrigger::current = trigger; }
    ~RunningTrigger() { KitEventTrigger::current = nullptr; }
    // A copy would clear current when destroyed, even while the first guard's list is still
    // running.
    RunningTrigger(const RunningTrigger&) = delete;
    RunningTrigger& operator=(const RunningTrigger&) = delete;
};
}

void KitEventTrigger::RunGuarded(EventDelegate::List* list)
{
    // The test must come before the guard is built: a dropped event that built one would clear
    // current on leaving and let further events in during the outer list. If a click list causes a
    // selection event on another trigger, that trigger finds current set and returns; its select
    // list is not queued for later.
    if (current != nullptr)
        return;
    RunningTrigger running(this);
    EventDelegate::CallAll(list);
}

void KitEventTrigger::OnPointerHover(bool hovered)
{
    RunGuarded(hovered ? hoverOverList : hoverOutList);
}

void KitEventTrigger::OnPointerPress(bool pressed)
{
    RunGuarded(pressed ? pressList : releaseList);
}

void KitEventTrigger::OnSelectionChange(bool selected)
{
    RunGuarded(selected ? selectList : deselectList);
}

void KitEventTrigger::OnPointerClick()
{
    RunGuarded(clickList);
}

void KitEventTrigger::OnPointerDoubleClick()
{
    RunGuarded(doubleClickList);
}

void KitEventTrigger::OnDragStart()
{
    RunGuarded(dragStartList);
}

void KitEventTrigger::OnDragEnd()
{
    RunGuarded(dragEndList);
}

// The lists are run without an argument, so the dragged object goes no further than this handler.
void KitEventTrigger::OnDragOver(KestrumEngine::GameObject*)
{
    RunGuarded(dragOverList);
}

void KitEventTrigger::OnDragOut(KestrumEngine::GameObject*)
{
    RunGuarded(dragOutList);
}

// Runs the list at each move event, without telling it how far the drag went.
void KitEventTrigger::OnDragMove(KestrumEngine::Vector2)
{
    RunGuarded(dragList);
}

CORVANE_DEFINE_CLASS(
    KitEventTrigger, WidgetKitAssembly, "", "KitEventTrigger", corvane::kClassPublic,
    corvane::ClassAttributes(
        corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/Interaction/Event Trigger")),
    CORVANE_STATIC_FIELD(current, corvane::kFieldPublic), CORVANE_FIELD(hoverOverList, corvane::kFieldPublic),
    CORVANE_FIELD(hoverOutList, corvane::kFieldPublic), CORVANE_FIELD(pressList, corvane::kFieldPublic),
    CORVANE_FIELD(releaseList, corvane::kFieldPublic), CORVANE_FIELD(selectList, corvane::kFieldPublic),
    CORVANE_FIELD(deselectList, corvane::kFieldPublic), CORVANE_FIELD(clickList, corvane::kFieldPublic),
    CORVANE_FIELD(doubleClickList, corvane::kFieldPublic), CORVANE_FIELD(dragStartList, corvane::kFieldPublic),
    CORVANE_FIELD(dragEndList, corvane::kFieldPublic), CORVANE_FIELD(dragOverList, corvane::kFieldPublic),
    CORVANE_FIELD(dragOutList, corvane::kFieldPublic), CORVANE_FIELD(dragList, corvane::kFieldPublic),
    CORVANE_METHOD(OnPointerHover, corvane::kMethodPrivate), CORVANE_METHOD(OnPointerPress, corvane::kMethodPrivate),
    CORVANE_METHOD(OnSelectionChange, corvane::kMethodPrivate), CORVANE_METHOD(OnPointerClick, corvane::kMethodPrivate),
    CORVANE_METHOD(OnPointerDoubleClick, corvane::kMethodPrivate), CORVANE_METHOD(OnDragStart, corvane::kMethodPrivate),
    CORVANE_METHOD(OnDragEnd, corvane::kMethodPrivate), CORVANE_METHOD(OnDragOver, corvane::kMethodPrivate),
    CORVANE_METHOD(OnDragOut, corvane::kMethodPrivate), CORVANE_METHOD(OnDragMove, corvane::kMethodPrivate))
