/*
 * Fills three containers with views made from the model's lists and runs the mode in which the
 * player picks an entry for a free slot. Model and purchase events lead to Rebuild, which replaces
 * all the views; a taken or reset entry also ends the mode and scrolls back to the rest position.
 * Entering and leaving the mode run as coroutines that share a count of running transitions and
 * one input lock. OnDisable stops them and must settle both itself.
 */
#include "Game/Views/Creatures/Slots/SlotPanel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "Game/Model/Screens/PurchaseStateModel.h"
#include "Game/Model/TapLoop/LevelledEntry.h"
#include "Game/Views/Creatures/Slots/EmptySlotView.h"
#include "Game/Views/Creatures/Slots/SlotEntryView.h"
#include "Game/Views/Services/ScrollSnap.h"
#include "Game/Views/Services/SnapScroll.h"
#include "Game/Views/TapLoop/LevelledEntryScreen.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Coroutines/Coroutine.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Events/ScriptEventCallback.h"
#include "ScriptAPI/Math/AnimationCurve.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/Controls/ScrollRect.h"

namespace
{
bool IsPanelPartAlive(KestrumEngine::Object* object)
{
    return KestrumEngine::Object::op_Implicit(object);
}

// Parented with its world position kept, then scale 1 at the container's origin.
void PlaceIn(KestrumEngine::Transform* placed, KestrumEngine::Transform* container)
{
    // Scale and position are set after parenting, because keeping the world position makes
    // SetParent rewrite the local values.
    placed->SetParent(container, true);
    placed->set_localScale(KestrumEngine::Vector3(1, 1, 1));
    placed->set_localPosition(KestrumEngine::Vector3(0, 0, 0));
}

void ShowWithContainer(KestrumEngine::Transform* container, KestrumEngine::GameObject* header)
{
    if (!IsPanelPartAlive(container))
        return;
    // Relies on old children having been detached already; otherwise a container about to become
    // empty would still count as filled.
    const bool filled = container->get_childCount() > 0;
    ObjectActivation::SetActiveIfChanged(container->get_gameObject(), filled);
    ObjectActivation::SetActiveIfChanged(header, filled);
}
}

void SlotPanel::OnEnable()
{
    // No events are heard while the panel is disabled, so the views are built afresh to catch up
    // with whatever changed.
    Rebuild();
    const corvane::Class& entryEvent = corvane::ClassOf<LevelledEntryEvent>();
    const corvane::Class& action = corvane::ClassOf<System::Action>();
    // Taking and resetting an entry share one handler, since both change which entries sit in
    // slots. The delegates are stored for OnDisable to disconnect.
    resetHandler = EventSubscription::HandlerOf(entryEvent, this, "OnEntryEquipChanged", 1);
    equippedHandler = EventSubscription::HandlerOf(entryEvent, this, "OnEntryEquipChanged", 1);
    boughtHandler = EventSubscription::HandlerOf(action, this, "OnSlotBought", 0);
    offersHandler = EventSubscription::HandlerOf(action, this, "OnOffersChanged", 0);
    detailHandler = EventSubscription::HandlerOf(action, this, "StopChoosing", 0);
    EventSubscription::Connect(LevelledEntriesModel::EntryReset, resetHandler);
    EventSubscription::Connect(LevelledEntriesModel::EntryTaken, equippedHandler);
    EventSubscription::Connect(LevelledEntriesModel::SlotUnlocked, boughtHandler);
    EventSubscription::Connect(PurchaseStateModel::PurchasesChanged, offersHandler);
    EventSubscription::Connect(LevelledEntryScreen::Shown, detailHandler);
    // Clearing the flag first means SetChoosing sees no change and starts no leave transition; it
    // only applies the normal states and hides the choosing object.
    choosing = false;
    SetChoosing(false);
}

void SlotPanel::OnDisable()
{
    EventSubscription::Disconnect(LevelledEntriesModel::EntryReset, resetHandler);
    EventSubscription::Disconnect(LevelledEntriesModel::EntryTaken, equippedHandler);
    EventSubscription::Disconnect(LevelledEntriesModel::SlotUnlocked, boughtHandler);
    EventSubscription::Disconnect(PurchaseStateModel::PurchasesChanged, offersHandler);
    EventSubscription::Disconnect(LevelledEntryScreen::Shown, detailHandler);
    StopAllCoroutines();
    // A transition cut short would leave the game without input.
    if (runningTransitions > 0)
        InputFocus::set_Locked(false);
    // The stopped routines never reach EndTransition, so their counts are dropped here. A leftover
    // count would keep later transitions from ever bringing it to zero and releasing the lock.
    runningTransitions = 0;
}

void SlotPanel::Rebuild()
{
    // All three containers are emptied first, as an entry may move from one list to another
    // between rebuilds.
    DestroyChildren(slotsContainer);
    DestroyChildren(availableContainer);
    DestroyChildren(lockedContainer);
    LevelledEntriesModel* model = SlotEntryView::Model();
    AddEntries(model->ActivePurchaseEntries(), slotsContainer);
    AddEntries(model->TakenEntries(false), slotsContainer);
    // With 4 slots and 3 taken, one empty view is added. Zero or a negative result adds none.
    const int32_t free = model->get_Slots() - model->TakenCount();
    for (int32_t i = 0; i < free; ++i)
        AddEmptySlot(slotsContainer);
    AddEntries(model->OfferEntries(), availableContainer);
    // Only regular available entries count here, not the offers placed before them. It is replaced
    // on every rebuild because the earlier view has been destroyed, and is null when nothing can
    // be taken.
    firstEquippable = AddEntries(model->AvailableEntries(), availableContainer);
    AddEntries(model->LockedEntries(), lockedContainer);
    ShowWithContainer(availableContainer, availableHeader);
    ShowWithContainer(lockedContainer, lockedHeader);
    // The hint stays visible until the introduced flag is set in the player's progress.
    if (IsPanelPartAlive(hint))
        ObjectActivation::SetActiveIfChanged(hint->get_gameObject(),
                                             !Game::get_Progress()->get_IdFlags()->Contains(kIntroducedFlag));
}

void SlotPanel::DestroyChildren(KestrumEngine::Transform* container)
{
    if (!IsPanelPartAlive(container))
        return;
    // Destroying is deferred to the end of the frame: the children are taken off the container
    // now, so that what is counted and built next sees only the new views.
    for (int32_t i = container->get_childCount() - 1; i >= 0; --i)
    {
        // Goes from last to first because detaching a child shifts those after it: with three
        // children the indexes are 2, 1, 0, and none is skipped.
        KestrumEngine::Transform* child = container->GetChild(i);
        child->SetParent(nullptr, true);
        KestrumEngine::Object::Destroy(child->get_gameObject());
    }
}

SlotEntryView* SlotPanel::AddEntries(LevelledEntriesModel::EntryList* list, KestrumEngine::Transform* container)
{
    SlotEntryView* first = nullptr;
    // A missing list, prefab or container gives null, the same answer as an empty list.
    if (list == nullptr || !IsPanelPartAlive(entryPrefab) || !IsPanelPartAlive(container))
        return nullptr;
    for (int32_t i = 0; i < list->get_Count(); ++i)
    {
        SlotEntryView* view = KestrumEngine::Object::Instantiate(entryPrefab);
        // New views start in their normal state; if the choosing mode is to apply, SetChoosing has
        // to run after the views are in place.
        view->Setup(list->get_Item(i));
        PlaceIn(view->get_transform(), container);
        if (first == nullptr)
            first = view;
    }
    return first;
}

void SlotPanel::AddEmptySlot(KestrumEngine::Transform* container)
{
    if (!IsPanelPartAlive(emptySlotPrefab) || !IsPanelPartAlive(container))
        return;
    EmptySlotView* slot = KestrumEngine::Object::Instantiate(emptySlotPrefab);
    PlaceIn(slot->get_transform(), container);
    // Each empty slot is a new view, so it gets its listener exactly once, and all of them lead to
    // the same OnChooseClicked.
    slot->AddClickListener(static_cast<KestrumEngine::ScriptEventCallback<>*>(EventSubscription::HandlerOf(
        corvane::ClassOf<KestrumEngine::ScriptEventCallback<>>(), this, "OnChooseClicked", 0)));
}

void SlotPanel::SetChoosing(bool value)
{
    // A transition starts only when the mode really changes, so the old value must be compared
    // before it is overwritten. Passing the current value again still reapplies the states below,
    // which freshly built views need.
    if (!choosing && value)
        StartCoroutine(ChoosingEnterRoutine(kEnterSeconds));
    else if (choosing && !value)
        StartCoroutine(ChoosingLeaveRoutine(kLeaveSeconds));
    choosing = value;
    if (IsPanelPartAlive(availableContainer))
    {
        for (int32_t i = 0; i < availableContainer->get_childCount(); ++i)
        {
            KestrumEngine::GameObject* child = availableContainer->GetChild(i)->get_gameObject();
            // Hidden children are passed over, and so are those without an entry view.
            if (!child->get_activeInHierarchy())
                continue;
            SlotEntryView* view = child->GetComponent<SlotEntryView>();
            if (IsPanelPartAlive(view))
                view->ApplyChoosing(value);
        }
    }
    ObjectActivation::SetActiveIfChanged(choosingObject, value);
}

corvane::Enumerator SlotPanel::ChoosingEnterRoutine(float seconds)
{
    // Counted before the wait, so that a second transition starting in the meantime finds this one
    // still holding the lock.
    ++runningTransitions;
    InputFocus::set_Locked(true);
    ShowOverlays(true);
    co_yield KestrumEngine::WaitForSeconds::New(seconds);
    EndTransition();
}

corvane::Enumerator SlotPanel::ChoosingLeaveRoutine(float seconds)
{
    ++runningTransitions;
    InputFocus::set_Locked(true);
    SnapScroll::ScrollTo(scroller, choiceMarker, scrollCurve, kScrollSeconds);
    // The wait of 0.6 seconds outlasts the 0.5 second scroll, so the overlays vanish and the
    // rectangle is placed only after the scroll's time is over.
    co_yield KestrumEngine::WaitForSeconds::New(seconds);
    ShowOverlays(false);
    if (IsPanelPartAlive(slidingRect) && restMarker != nullptr)
    {
        // Only the height is put back to the rest marker's; the horizontal position is kept.
        KestrumEngine::Vector2 position = slidingRect->get_anchoredPosition();
        position.y = restMarker->get_RestHeight();
        slidingRect->set_anchoredPosition(position);
    }
    EndTransition();
}

void SlotPanel::EndTransition()
{
    // The lock is shared, so only the last transition to end releases it. If leaving starts 0.2
    // seconds after entering, the count is 2; entering ends at 0.5 and leaves 1, and leaving ends
    // at 0.8, reaches 0 and unlocks input.
    if (runningTransitions > 0)
        --runningTransitions;
    if (runningTransitions == 0)
        InputFocus::set_Locked(false);
}

void SlotPanel::ShowOverlays(bool shown)
{
    // The overlays are optional, both the array and each object in it.
    if (choosingOverlays == nullptr)
        return;
    for (KestrumEngine::GameObject* overlay : *choosingOverlays)
        if (IsPanelPartAlive(overlay))
            overlay->SetActive(shown);
}

void SlotPanel::OnEntryEquipChanged(LevelledEntry*)
{
    // The rebuild comes first so that SetChoosing applies the normal state to the new views and
    // not to those being discarded.
    Rebuild();
    SetChoosing(false);
    SnapScroll::ScrollTo(scroller, restMarker, scrollCurve, kScrollSeconds);
}

void SlotPanel::StopChoosing()
{
    // The detail screen can also be shown outside the mode; there is then nothing to leave and the
    // views are not touched.
    if (choosing)
        SetChoosing(false);
}

void SlotPanel::OnChooseClicked()
{
    // Tapping an empty slot again while choosing keeps the mode and just brings the choices back
    // into view.
    if (choosing)
        SnapScroll::ScrollTo(scroller, choiceMarker, scrollCurve, kScrollSeconds);
    else
        SetChoosing(true);
}

void SlotPanel::CheckFirstPage()
{
    // Pages count from 0, so the model's notice is cleared only while the first page is the
    // current one.
    if (IsPanelPartAlive(pager) && pager->GetCurrentPage() == 0)
        SlotEntryView::Model()->ClearNotice();
}

// The handlers connected in OnEnable and the click listener in AddEmptySlot name their methods by
// string; those strings have to change together with the methods and their entries here.
CORVANE_DEFINE_CLASS(
    SlotPanel, GameAssembly, "", "SlotPanel", corvane::kClassPublic,
    CORVANE_FIELD(slotsContainer, corvane::kFieldPublic), CORVANE_FIELD(availableContainer, corvane::kFieldPublic),
    CORVANE_FIELD(lockedContainer, corvane::kFieldPublic), CORVANE_FIELD(entryPrefab, corvane::kFieldPublic),
    CORVANE_FIELD(hint, corvane::kFieldPublic), CORVANE_FIELD(pager, corvane::kFieldPublic),
    CORVANE_FIELD(emptySlotPrefab, corvane::kFieldPublic), CORVANE_FIELD(scroller, corvane::kFieldPublic),
    CORVANE_FIELD(slidingRect, corvane::kFieldPublic), CORVANE_FIELD(restMarker, corvane::kFieldPublic),
    CORVANE_FIELD(choiceMarker, corvane::kFieldPublic), CORVANE_FIELD(scrollCurve, corvane::kFieldPublic),
    CORVANE_FIELD(availableHeader, corvane::kFieldPublic), CORVANE_FIELD(lockedHeader, corvane::kFieldPublic),
    CORVANE_FIELD(choosingObject, corvane::kFieldPublic), CORVANE_FIELD(choosingOverlays, corvane::kFieldPublic),
    CORVANE_FIELD(choosing, corvane::kFieldPrivate), CORVANE_FIELD(firstEquippable, corvane::kFieldPrivate),
    CORVANE_FIELD(runningTransitions, corvane::kFieldPrivate), CORVANE_FIELD(resetHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(equippedHandler, corvane::kFieldPrivate), CORVANE_FIELD(boughtHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(offersHandler, corvane::kFieldPrivate), CORVANE_FIELD(detailHandler, corvane::kFieldPrivate),
    CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(Rebuild), CORVANE_METHOD(SetChoosing),
    CORVANE_METHOD(OnEntryEquipChanged), CORVANE_METHOD(OnSlotBought), CORVANE_METHOD(OnOffersChanged),
    CORVANE_METHOD(StopChoosing), CORVANE_METHOD(OnChooseClicked), CORVANE_METHOD(CheckFirstPage),
    CORVANE_METHOD(get_Choosing), CORVANE_METHOD(set_Choosing))
