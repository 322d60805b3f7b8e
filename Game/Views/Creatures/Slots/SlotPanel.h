#pragma once

#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class EmptySlotView;
class LevelledEntry;
class ScrollMarker;
class ScrollRect;
class ScrollSnap;
class SlotEntryView;
namespace KestrumEngine
{
class AnimationCurve;
class Component;
class GameObject;
class RectTransform;
class Transform;
}
namespace System
{
class MulticastDelegate;
}

// The page of the slot feature: the slots with their entries and one empty slot per free slot, the
// entries that can be taken and those still locked, each in a container of its own, and the
// choosing mode in which the player picks an entry for a free slot. It rebuilds itself whenever the
// model announces a change, and input is locked while a mode transition runs.
class SlotPanel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SlotPanel, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable();
    void OnDisable();
    void Rebuild();
    void SetChoosing(bool value);
    static void DestroyChildren(KestrumEngine::Transform* container);
    // The first view made, or null for an empty list.
    SlotEntryView* AddEntries(LevelledEntriesModel::EntryList* list, KestrumEngine::Transform* container);
    void AddEmptySlot(KestrumEngine::Transform* container);
    void OnEntryEquipChanged(LevelledEntry* entry);
    void OnSlotBought() { Rebuild(); }
    void OnOffersChanged() { Rebuild(); }
    void StopChoosing();
    void OnChooseClicked();
    void CheckFirstPage();
    bool get_Choosing() { return choosing; }
    void set_Choosing(bool value) { choosing = value; }
    SlotEntryView* get_FirstEquippable() { return firstEquippable; }
    void set_FirstEquippable(SlotEntryView* value) { firstEquippable = value; }

    corvane::Enumerator ChoosingEnterRoutine(float seconds);
    corvane::Enumerator ChoosingLeaveRoutine(float seconds);

    static constexpr float kScrollSeconds = 0.5f;
    static constexpr float kEnterSeconds = 0.5f;
    // The scroll time and a little more.
    static constexpr float kLeaveSeconds = 0.6f;
    static constexpr int32_t kIntroducedFlag = 0;

    KestrumEngine::Transform* slotsContainer = nullptr;
    KestrumEngine::Transform* availableContainer = nullptr;
    KestrumEngine::Transform* lockedContainer = nullptr;
    SlotEntryView* entryPrefab = nullptr;
    KestrumEngine::Component* hint = nullptr;
    ScrollSnap* pager = nullptr;
    EmptySlotView* emptySlotPrefab = nullptr;
    ScrollRect* scroller = nullptr;
    KestrumEngine::RectTransform* slidingRect = nullptr;
    ScrollMarker* restMarker = nullptr;
    ScrollMarker* choiceMarker = nullptr;
    KestrumEngine::AnimationCurve* scrollCurve = nullptr;
    KestrumEngine::GameObject* availableHeader = nullptr;
    KestrumEngine::GameObject* lockedHeader = nullptr;
    KestrumEngine::GameObject* choosingObject = nullptr;
    corvane::Array<KestrumEngine::GameObject*>* choosingOverlays = nullptr;
    bool choosing = false;
    SlotEntryView* firstEquippable = nullptr;
    // Transitions running; the input lock is released when the last one ends or the panel stops.
    int32_t runningTransitions = 0;

private:
    void ShowOverlays(bool shown);
    void EndTransition();
    System::MulticastDelegate* resetHandler = nullptr;
    System::MulticastDelegate* equippedHandler = nullptr;
    System::MulticastDelegate* boughtHandler = nullptr;
    System::MulticastDelegate* offersHandler = nullptr;
    System::MulticastDelegate* detailHandler = nullptr;
};
