#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "UISystem/Controls/ScrollRect.h"
#include "UISystem/EventSystem/EventHandlerDispatch.h"

// A scroll view inside another scrollable container: a drag that runs mainly along an axis this
// view does not scroll on goes to the drag receivers of its ancestors, so the outer container
// moves and this one stays; a drag along its own axis it handles itself. Screens can switch it off,
// and then it neither handles nor passes on any drag.
class NestedScrollView : public ScrollRect
{
    CORVANE_CLASS(NestedScrollView, ScrollRect)

    bool get_Disabled() { return disabled; }
    // Switching it off also forgets a routed drag: the drag's end never arrives while it is off.
    void set_Disabled(bool value);

    void ReceivePotentialDrag(PointerEventRecord* eventData) override;
    void ReceiveDragBegin(PointerEventRecord* eventData) override;
    void ReceiveDrag(PointerEventRecord* eventData) override;
    void ReceiveDragEnd(PointerEventRecord* eventData) override;
    void OnDisable() override;

    // Delivers the record to every receiver of kind T on the ancestors, nearest ancestor first and
    // each ancestor's in component order; the view's own object is never visited.
    template<class T>
    void ForEachAncestor(PointerEventRecord* eventData)
    {
        for (KestrumEngine::Transform* ancestor = get_transform()->get_parent();
             !KestrumEngine::Object::op_Equality(ancestor, nullptr); ancestor = ancestor->get_parent())
            ForEachReceiverOn(ancestor, eventData, corvane::ClassOf<T>(), &EventHandlerDispatch::DispatchKind<T>);
    }

    bool disabled = false;
    bool routeToParent = false;

private:
    static void ForEachReceiverOn(KestrumEngine::Transform* ancestor, PointerEventRecord* eventData,
                                  const corvane::Class& receiverClass,
                                  void (*deliver)(corvane::Object*, corvane::Object*));
    // Whether the drag's first movement runs mainly along an axis this view does not scroll on.
    bool RunsAcrossItsAxes(PointerEventRecord* eventData);
};
