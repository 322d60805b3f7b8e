#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Text;
class BonusItemRow;
namespace KestrumEngine
{
class GameObject;
}

// One row of an item list: the item's name.
class ItemView : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ItemView, KestrumEngine::CorvaneBehaviour)

    void SetRow(BonusItemRow* row);

    ::Text* label = nullptr;
    BonusItemRow* row = nullptr;
};

// A list of item rows: one item view per row, more made from the first view under its parent as
// needed, the views past the list hidden, and the root shown only for a list that is not empty.
class ItemListView : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ItemListView, KestrumEngine::CorvaneBehaviour)

public:
    using Rows = System::Collections::Generic::List<BonusItemRow*>;
    using Views = System::Collections::Generic::List<ItemView*>;

    // Null shows nothing, as an empty list does.
    void Show(Rows* rows);
    int32_t get_ShownCount() { return shownCount; }

    KestrumEngine::GameObject* root = nullptr;
    ItemView* itemTemplate = nullptr;
    Views* views = nullptr;
    int32_t shownCount = 0;

private:
    ItemView* ViewAt(int32_t index);
};
