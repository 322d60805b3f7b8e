/*
 * Decides at the start of a drag whether this view scrolls or its ancestors do, and holds to that
 * choice until the drag ends. ReceiveDragBegin compares the movement with the view's scroll axes
 * and stores the answer in routeToParent; ReceiveDrag and ReceiveDragEnd follow it, so one side
 * gets the whole sequence. The flag is cleared when the drag ends and when the view is switched
 * off, by set_Disabled or by OnDisable.
 */
#include "Game/Views/Screens/NestedScrollView.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Objects/Component.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ObjectConversions.h"
#include "ScriptAPI/Objects/Transform.h"
#include "UISystem/EventSystem/PointerEventRecord.h"

#include <cmath>

void NestedScrollView::set_Disabled(bool value)
{
    disabled = value;
    if (value)
        routeToParent = false;
}

void NestedScrollView::ReceivePotentialDrag(PointerEventRecord* eventData)
{
    if (disabled)
        return;
    // The direction is not settled yet, so both the ancestors and this view are told; whichever
    // side takes the drag later has had its potential-drag event.
    ForEachAncestor<IPotentialDragReceiver>(eventData);
    ScrollRect::ReceivePotentialDrag(eventData);
}

void NestedScrollView::ReceiveDragBegin(PointerEventRecord* eventData)
{
    if (disabled)
        return;
    if (RunsAcrossItsAxes(eventData))
    {
        routeToParent = true;
        ForEachAncestor<IDragBeginReceiver>(eventData);
        return;
    }
    routeToParent = false;
    ScrollRect::ReceiveDragBegin(eventData);
}

void NestedScrollView::ReceiveDrag(PointerEventRecord* eventData)
{
    if (disabled)
        return;
    if (routeToParent)
        ForEachAncestor<IDragReceiver>(eventData);
    else
        ScrollRect::ReceiveDrag(eventData);
}

void NestedScrollView::ReceiveDragEnd(PointerEventRecord* eventData)
{
    if (disabled)
        return;
    if (routeToParent)
        ForEachAncestor<IDragEndReceiver>(eventData);
    else
        ScrollRect::ReceiveDragEnd(eventData);
    // Cleared only after delivery, since the branch above still needs the flag to reach the side
    // that got the begin event.
    routeToParent = false;
}

void NestedScrollView::OnDisable()
{
    // A switched-off component gets no more drag events, so the routed drag's end never comes.
    routeToParent = false;
    ScrollRect::OnDisable();
}

bool NestedScrollView::RunsAcrossItsAxes(PointerEventRecord* eventData)
{
    const KestrumEngine::Vector2 delta = corvane::Required(eventData).get_delta();
    const float across = std::fabs(delta.x);
    const float along = std::fabs(delta.y);
    // With vertical scrolling only, a delta of (-10, 3) gives 10 > 3 and goes to the ancestors;
    // (3, -10) stays here. Equal amounts do not count as across, so an exact diagonal stays here
    // too.
    return (!scrollsHorizontally && across > along) || (!scrollsVertically && across < along);
}

void NestedScrollView::ForEachReceiverOn(KestrumEngine::Transform* ancestor, PointerEventRecord* eventData,
                                         const corvane::Class& receiverClass,
                                         void (*deliver)(corvane::Object*, corvane::Object*))
{
    corvane::Array<KestrumEngine::Component*>* components =
        ancestor->get_gameObject()->GetComponents<KestrumEngine::Component>();
    for (KestrumEngine::Component* component : *components)
    {
        if (KestrumEngine::detail::IsInstanceOf(component, receiverClass))
            deliver(component, eventData);
    }
}

CORVANE_DEFINE_CLASS(NestedScrollView, GameAssembly, "", "NestedScrollView", corvane::kClassPublic,
                     CORVANE_FIELD(disabled, corvane::kFieldPrivate),
                     CORVANE_FIELD(routeToParent, corvane::kFieldPrivate), CORVANE_METHOD(get_Disabled),
                     CORVANE_METHOD(set_Disabled), CORVANE_METHOD(ReceivePotentialDrag),
                     CORVANE_METHOD(ReceiveDragBegin), CORVANE_METHOD(ReceiveDrag), CORVANE_METHOD(ReceiveDragEnd),
                     CORVANE_METHOD(OnDisable))
