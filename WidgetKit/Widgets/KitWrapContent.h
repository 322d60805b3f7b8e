#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

namespace KestrumEngine
{
class GameObject;
class Transform;
}
class KitPanel;
class KitScrollView;

// (item game object, wrap index, data index): an item was placed and now shows that data index.
class KitWrapItemPlaced : public System::MulticastDelegate
{
    CORVANE_CLASS(KitWrapItemPlaced, System::MulticastDelegate)
    void Invoke(KestrumEngine::GameObject* item, int32_t wrapIndex, int32_t dataIndex);
};

// Turns a fixed set of child items inside a scroll view into an endless (or index-bounded) list:
// as the clip area moves, items leaving it on one side move to the other by the length of all
// items, and the item callback hears which data index each moved item now shows. Items outside the
// visible area may be deactivated.
class KitWrapContent : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitWrapContent, KestrumEngine::CorvaneBehaviour)

    using ItemList = System::Collections::Generic::List<KestrumEngine::Transform*>;

    // Finds the panel above and its scroll view, and the axis it scrolls; false without one or
    // when it scrolls both ways.
    bool FindScrollView();
    // Rebuilds the items from the children, sorted along the scroll axis, and lays them out.
    void SortByScrollAxis();
    void SortByName();
    void LayOutItems();
    // Moves the items that left the visible range to the other side.
    void WrapItems();

    virtual void StartHandling();
    virtual void OnClipMoved(KitPanel* panel);
    virtual void InitItem(KestrumEngine::Transform* item, int32_t wrapIndex);

    // Engine messages.
    void Start() { StartHandling(); }
    void OnValidate();

    int32_t itemSpacing = 100;
    bool cullItems = true;
    int32_t firstIndex = 0;
    int32_t lastIndex = 0;
    KitWrapItemPlaced* onItemPlaced = nullptr;
    KestrumEngine::Transform* ownTransform = nullptr;
    KitPanel* clipPanel = nullptr;
    KitScrollView* scrollView = nullptr;
    bool horizontal = false;
    bool firstPass = true;
    ItemList* items = ItemList::New();

private:
    void CollectChildren();
};
