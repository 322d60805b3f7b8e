#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class CollectionItem;
class Text;
namespace KestrumEngine
{
class GameObject;
}

// Shows one collection item on a card: its name, with what the card was made for kept beside it.
// Without an item the view hides.
class CollectionItemView : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(CollectionItemView, KestrumEngine::CorvaneBehaviour)

public:
    void Show(CollectionItem* shown);
    // A new card of the item (the collection's card prefab, or the one in the resources when none
    // is set) with the content handed to its view; null, logged, without a prefab or an item.
    static KestrumEngine::GameObject* MakeCard(CollectionItem* item, corvane::Object* content);
    CollectionItem* get_Item() { return item; }

    ::Text* nameLabel = nullptr;
    CollectionItem* item = nullptr;
    // What the card's opener handed it (an offer's data, for one); the view only keeps it.
    corvane::Object* content = nullptr;
};
