/*
 * Turns a press on an item into carrying it and dropping it under a container. A press stores the
 * pointer, then a drag or an elapsed hold reaches BeginDrag, which either picks up this item or
 * makes a copy and hands it the pointer and the running state. While isDragging is set, moves
 * shift the local position, and both ways of finishing go through EndDrag to PutDown. PutDown
 * destroys a copy, or else puts the item under the container found above the drop surface, or back
 * under homeParent. KitDragDropRoot offers a static carryParent, which PickUp reads to decide
 * where a carried item hangs meanwhile.
 */
#include "WidgetKit/Interaction/KitDragDropItem.h"

#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Generics/ObjectUtilities.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/UnscaledClock.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Input/PointerState.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Kernel/KitRoot.h"
#include "WidgetKit/Tools/ZindleWidgetTools.h"
#include "WidgetKit/Tweens/KitTweenPosition.h"
#include "WidgetKit/WidgetKitAssembly.h"
#include "WidgetKit/Widgets/KitButton.h"
#include "WidgetKit/Widgets/KitButtonColor.h"
#include "WidgetKit/Widgets/KitDragScrollView.h"
#include "WidgetKit/Widgets/KitGrid.h"
#include "WidgetKit/Widgets/KitSpringPosition.h"
#include "WidgetKit/Widgets/KitTable.h"

using KestrumEngine::GameObject;
using KestrumEngine::Transform;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

namespace
{
// Wraps the flag in an object, the form in which the press and hover events in BeginDrag carry
// their argument.
corvane::Object* DragBoxed(bool value)
{
    return corvane::Box(corvane::ClassOf<bool>(), &value);
}

// Works on the local position, so callers run it after set_parent, when z is measured against the
// new parent: (40, -12, 7) becomes (40, -12, 0).
void DropLocalZ(Transform* transform)
{
    Vector3 place = transform->get_localPosition();
    place.z = 0.0f;
    transform->set_localPosition(place);
}
}

// Besides the usual start, BeginDrag calls this directly on a new copy, because PickUp needs these
// component pointers at once. An override has to work at that point too.
void KitDragDropItem::Start()
{
    itemTransform = get_transform();
    itemCollider = GetComponent<KestrumEngine::Collider>();
    itemCollider2D = GetComponent<KestrumEngine::Collider2D>();
    itemButton = GetComponent<KitButton>();
    scrollForwarder = GetComponent<KitDragScrollView>();
}

// A press only arms the item; the carry itself begins in OnDragStart or Update.
void KitDragDropItem::OnPointerPress(bool pressed)
{
    if (!acceptsInput)
        return;
    if (pressed)
    {
        grabTouch = UICamera::activePointer;
        // Update compares this with the same clock. With holdSeconds 1 and a press at 12.0 the
        // deadline is 13.0, and the carry begins on the first update later than that.
        holdDeadline = UnscaledClock::get_Time() + holdSeconds;
        isHeld = true;
        return;
    }
    // A drag ends before its release; a carry begun by holding still has no drag to end it, so
    // the release puts the item down where the pointer is.
    const bool carried = isDragging && (grabTouch == nullptr || grabTouch == UICamera::activePointer);
    isHeld = false;
    if (carried)
        EndDrag(SurfaceUnderPointer());
    // Cleared last, because SurfaceUnderPointer reads it to find where the drop lands.
    grabTouch = nullptr;
}

void KitDragDropItem::Update()
{
    if (startRule != KitDragStartRule::AfterHold)
        return;
    // The isDragging test keeps a running carry from being started again on every later frame, as
    // the deadline stays in the past.
    if (isHeld && !isDragging && holdDeadline < UnscaledClock::get_Time())
        BeginDrag();
}

void KitDragDropItem::OnDragStart()
{
    // Only the pointer that pressed the item may begin its carry; a second finger is ignored.
    if (!acceptsInput || !get_enabled() || grabTouch == nullptr || grabTouch != UICamera::activePointer)
        return;
    const Vector2 moved = grabTouch->movedSincePress;
    const float across = KestrumEngine::Mathf::Abs(moved.x);
    const float up = KestrumEngine::Mathf::Abs(moved.y);
    // Equal distances pass both direction rules: a move of (5, 5) starts either one, while (30,
    // 10) starts MostlyHorizontal and is refused by MostlyVertical.
    if (startRule == KitDragStartRule::MostlyHorizontal && across < up)
        return;
    if (startRule == KitDragStartRule::MostlyVertical && across > up)
        return;
    // Under this rule the carry starts from Update alone, once the deadline has passed.
    if (startRule == KitDragStartRule::AfterHold)
        return;
    BeginDrag();
}

// Has two outcomes: the item carries itself, or it stays where it is and a copy is set up as if it
// had been pressed and dragged from the start. In the second case this item's own isDragging stays
// false.
void KitDragDropItem::BeginDrag()
{
    if (!acceptsInput || isDragging)
        return;
    // The isCarriedCopy test keeps a copy from making a further copy of itself.
    if (!dragCopy || isCarriedCopy)
    {
        isDragging = true;
        PickUp();
        return;
    }
    // Without this, Update would find the item still held and not dragging, and would make another
    // copy on the next frame.
    isHeld = false;
    Transform* source = get_transform();
    Transform* parent = source->get_parent();
    GameObject* copy =
        ZindleTools::CreateChild(KitAlive(parent) ? parent->get_gameObject() : nullptr, get_gameObject());
    if (!KitAlive(copy))
        return;
    Transform* copyTransform = copy->get_transform();
    // The source and its copy share a parent, so equal local values place the copy exactly over
    // the source.
    copyTransform->set_localPosition(source->get_localPosition());
    copyTransform->set_localRotation(source->get_localRotation());
    copyTransform->set_localScale(source->get_localScale());
    // Passes on the source's resting colour, so that the copy does not rest on a different one.
    auto* sourceColours = GetComponent<KitButtonColor>();
    if (auto* colours = copy->GetComponent<KitButtonColor>(); KitAlive(colours) && KitAlive(sourceColours))
        colours->set_restColor(sourceColours->get_restColor());
    // Points the pointer at the copy, so that the rest of the gesture concerns the copy. This is
    // done only if the pointer really pressed this object.
    if (grabTouch != nullptr && grabTouch->pressTarget == get_gameObject())
    {
        grabTouch->currentTarget = copy;
        grabTouch->pressTarget = copy;
        grabTouch->dragTarget = copy;
        grabTouch->previousTarget = copy;
    }
    carriedCopy = copy;
    // The copy never receives the original press, so its state is written by hand. The pointer and
    // flags come first, then Start fills the component pointers, and only then can PickUp use
    // them.
    if (auto* carried = copy->GetComponent<KitDragDropItem>(); KitAlive(carried))
    {
        carried->isCarriedCopy = true;
        // The copy owns no copy, so its OnDisable and OnDestroy have nothing further to destroy.
        carried->carriedCopy = nullptr;
        carried->grabTouch = grabTouch;
        carried->isHeld = true;
        carried->isDragging = true;
        carried->Start();
        carried->PickUp();
    }
    // A carry begun from Update may find no active pointer. It is set before the two events below,
    // so that their handlers see the pointer that caused them.
    if (UICamera::activePointer == nullptr)
        UICamera::activePointer = grabTouch;
    grabTouch = nullptr;
    // The pointer now names the copy, so the source is told here that press and hover are over.
    // The release does not end the new carry, as the source's isDragging is false and its
    // grabTouch is already cleared.
    UICamera::Notify(get_gameObject(), UICamera::kPressEvent, DragBoxed(false));
    UICamera::Notify(get_gameObject(), UICamera::kHoverEvent, DragBoxed(false));
}

void KitDragDropItem::OnDragMove(Vector2 delta)
{
    if (!acceptsInput || !isDragging || !get_enabled() || grabTouch != UICamera::activePointer)
        return;
    // Scales pointer movement to the units of the root found at pick-up: with an adjustment of
    // 1.5, a delta of (10, -4) moves the item by (15, -6). Without a root the delta is used as it
    // is.
    const float adjustment = KitAlive(itemRoot) ? itemRoot->get_PixelAdjustment() : 1.0f;
    CarryBy(delta * adjustment);
}

void KitDragDropItem::OnDragEnd()
{
    if (!acceptsInput || !get_enabled() || grabTouch != UICamera::activePointer)
        return;
    EndDrag(SurfaceUnderPointer());
}

GameObject* KitDragDropItem::SurfaceUnderPointer()
{
    // The event camera updates its hover target only after the drag has ended, so during a touch
    // drag it still names whatever was released over last: the object under this item's own
    // pointer is where the drop lands.
    if (grabTouch != nullptr)
        return grabTouch->currentTarget;
    return UICamera::hoverTarget;
}

// A drag end and a release can both arrive for one carry; the first ends it and the second finds
// isDragging false.
void KitDragDropItem::EndDrag(GameObject* surface)
{
    if (!isDragging)
        return;
    // Cleared before PutDown, so that anything PutDown sets off cannot end the same carry twice.
    isDragging = false;
    PutDown(surface);
}

// Switches just the first part that exists: the button, else the 3D collider, else the 2D one. It
// is off during a carry, so that the item does not stand in the way of what lies under the
// pointer.
void KitDragDropItem::SetSensitive(bool sensitive)
{
    if (KitAlive(itemButton))
        itemButton->set_interactive(sensitive);
    else if (KitAlive(itemCollider))
        itemCollider->set_enabled(sensitive);
    else if (KitAlive(itemCollider2D))
        itemCollider2D->set_enabled(sensitive);
}

// Searches upwards from homeParent, not from the item, so homeParent must be current before the
// call. With no home, both results become null.
void KitDragDropItem::FindContainersAbove()
{
    GameObject* home = KitAlive(homeParent) ? homeParent->get_gameObject() : nullptr;
    parentGrid = home != nullptr ? KestrumEngine::FindComponentUpwards<KitGrid>(home) : nullptr;
    parentTable = home != nullptr ? KestrumEngine::FindComponentUpwards<KitTable>(home) : nullptr;
}

// Acts on the containers from the last FindContainersAbove: those being left on pick-up, those
// being joined on drop.
void KitDragDropItem::RequestReposition()
{
    if (KitAlive(parentTable))
        parentTable->set_layoutRequested(true);
    if (KitAlive(parentGrid))
    {
        parentGrid->set_RelayoutNow(true);
        parentGrid->set_enabled(true);
    }
}

void KitDragDropItem::PickUp()
{
    if (KitAlive(scrollForwarder))
        scrollForwarder->set_enabled(false);
    SetSensitive(false);
    Transform* transform = get_transform();
    // Read before the item is moved under carryParent, because a drop outside any container
    // returns here, and the root, grid and table are all looked up from it.
    homeParent = transform->get_parent();
    GameObject* home = KitAlive(homeParent) ? homeParent->get_gameObject() : nullptr;
    itemRoot = home != nullptr ? KestrumEngine::FindComponentUpwards<KitRoot>(home) : nullptr;
    FindContainersAbove();
    // With no enabled KitDragDropRoot the item is carried under its home parent.
    if (KitAlive(KitDragDropRoot::carryParent))
        transform->set_parent(KitDragDropRoot::carryParent);
    DropLocalZ(transform);
    // A running tween or spring would go on writing the position and pull against CarryBy.
    if (auto* tween = GetComponent<KitTweenPosition>(); KitAlive(tween))
        tween->set_enabled(false);
    if (auto* spring = GetComponent<KitSpringPosition>(); KitAlive(spring))
        spring->set_enabled(false);
    ZindleWidgetTools::NotifyParentChanged(get_gameObject());
    RequestReposition();
}

void KitDragDropItem::CarryBy(Vector2 delta)
{
    Transform* transform = get_transform();
    transform->set_localPosition(transform->get_localPosition() + Vector3(delta.x, delta.y, 0.0f));
}

// The drop surface may be null or dead, which counts as a drop outside any container.
void KitDragDropItem::PutDown(GameObject* surface)
{
    // The copy ends here without a container lookup and without AfterPutDown, so a subclass that
    // needs the surface for a copied item has to read it in its own PutDown.
    if (dragCopy)
    {
        DestroySelf();
        return;
    }
    SetSensitive(true);
    // The search goes upwards, so dropping on another item inside a container also counts as
    // dropping on that container.
    KitDragDropContainer* container =
        KitAlive(surface) ? KestrumEngine::FindComponentUpwards<KitDragDropContainer>(surface) : nullptr;
    Transform* transform = get_transform();
    if (KitAlive(container))
    {
        transform->set_parent(KitAlive(container->dropParent) ? container->dropParent : container->get_transform());
        DropLocalZ(transform);
    }
    else
    {
        transform->set_parent(homeParent);
    }
    // Wherever the item landed becomes its home for the next carry, and the containers are looked
    // up again, so that the new neighbours are laid out and not the old ones.
    homeParent = transform->get_parent();
    FindContainersAbove();
    if (KitAlive(scrollForwarder))
        StartCoroutine(EnableForwarderAtFrameEnd());
    ZindleWidgetTools::NotifyParentChanged(get_gameObject());
    RequestReposition();
    AfterPutDown();
}

corvane::Enumerator KitDragDropItem::EnableForwarderAtFrameEnd()
{
    // Waiting until the end of the frame keeps the events that finish this carry from reaching the
    // scroll view as well. The forwarder may be destroyed during the wait, hence the second check.
    co_yield KestrumEngine::WaitForEndOfFrame::New();
    if (KitAlive(scrollForwarder))
        scrollForwarder->set_enabled(true);
}

void KitDragDropItem::DestroySelf()
{
    // Once: the destruction disables the copy, which would come here again.
    isCarriedCopy = false;
    // With the state cleared, a late release or drag end finds no carry to finish.
    isDragging = false;
    isHeld = false;
    grabTouch = nullptr;
    ZindleTools::DestroyObject(get_gameObject());
}

void KitDragDropItem::OnDisable()
{
    // A carried copy is only ever carried: once its carrying cannot end normally it goes.
    if (isCarriedCopy)
        DestroySelf();
    // A disabled source takes its copy along. The copy may have gone already after a drop, which
    // KitAlive detects.
    if (KitAlive(carriedCopy))
        ZindleTools::DestroyObject(carriedCopy);
    carriedCopy = nullptr;
}

// Finds nothing to do if OnDisable has already cleared carriedCopy.
void KitDragDropItem::OnDestroy()
{
    if (KitAlive(carriedCopy))
        ZindleTools::DestroyObject(carriedCopy);
    carriedCopy = nullptr;
}

void KitDragDropContainer::Start()
{
    if (!KitAlive(dropParent))
        dropParent = get_transform();
}

// The pointer is shared by all items, and the root enabled last takes it over.
void KitDragDropRoot::OnEnable()
{
    carryParent = get_transform();
}

void KitDragDropRoot::OnDisable()
{
    // Clears only its own entry: if A is enabled and then B, disabling A leaves B in place.
    if (carryParent == get_transform())
        carryParent = nullptr;
}

// The public fields are the settings; the private ones are marked as not serialized because they
// hold the state of a running carry or are looked up again.
CORVANE_DEFINE_ENUM(KitDragStartRule, WidgetKitAssembly, "", "KitDragStartRule", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(Free), CORVANE_ENUM_VALUE(MostlyHorizontal), CORVANE_ENUM_VALUE(MostlyVertical),
                    CORVANE_ENUM_VALUE(AfterHold))
CORVANE_DEFINE_CLASS(KitDragDropItem, WidgetKitAssembly, "", "KitDragDropItem", corvane::kClassPublic,
                     CORVANE_FIELD(startRule, corvane::kFieldPublic), CORVANE_FIELD(dragCopy, corvane::kFieldPublic),
                     CORVANE_FIELD(holdSeconds, corvane::kFieldPublic),
                     CORVANE_FIELD(acceptsInput, corvane::kFieldPublic),
                     CORVANE_FIELD(itemTransform, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(homeParent, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(itemCollider, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(itemCollider2D, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(itemButton, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(itemRoot, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(parentGrid, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(parentTable, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(holdDeadline, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(scrollForwarder, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(isHeld, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(isDragging, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(grabTouch, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(carriedCopy, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(isCarriedCopy, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(Start, corvane::kMethodFamily | corvane::kMethodVirtual),
                     CORVANE_METHOD(OnPointerPress, corvane::kMethodFamily | corvane::kMethodVirtual),
                     CORVANE_METHOD(Update, corvane::kMethodFamily | corvane::kMethodVirtual),
                     CORVANE_METHOD(OnDragStart, corvane::kMethodFamily | corvane::kMethodVirtual),
                     CORVANE_METHOD(BeginDrag, corvane::kMethodFamily | corvane::kMethodVirtual),
                     CORVANE_METHOD(OnDragMove, corvane::kMethodFamily | corvane::kMethodVirtual),
                     CORVANE_METHOD(OnDragEnd, corvane::kMethodFamily | corvane::kMethodVirtual),
                     CORVANE_METHOD(PickUp, corvane::kMethodFamily | corvane::kMethodVirtual),
                     CORVANE_METHOD(CarryBy, corvane::kMethodFamily | corvane::kMethodVirtual),
                     CORVANE_METHOD(PutDown, corvane::kMethodFamily | corvane::kMethodVirtual),
                     CORVANE_METHOD(AfterPutDown, corvane::kMethodFamily | corvane::kMethodVirtual),
                     CORVANE_METHOD(EndDrag), CORVANE_METHOD(OnDisable, corvane::kMethodPrivate),
                     CORVANE_METHOD(OnDestroy, corvane::kMethodPrivate))
CORVANE_DEFINE_CLASS(KitDragDropContainer, WidgetKitAssembly, "", "KitDragDropContainer", corvane::kClassPublic,
                     CORVANE_FIELD(dropParent, corvane::kFieldPublic), CORVANE_METHOD(Start, corvane::kMethodPrivate))
CORVANE_DEFINE_CLASS(KitDragDropRoot, WidgetKitAssembly, "", "KitDragDropRoot", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(carryParent, corvane::kFieldPublic),
                     CORVANE_METHOD(OnEnable, corvane::kMethodPrivate),
                     CORVANE_METHOD(OnDisable, corvane::kMethodPrivate))
