/*
 * Builds cards for collection items and fills their views. MakeCard finds a prefab, instantiates
 * it, and hands the item to Show on the view inside the copy; Show can also be called directly to
 * change or clear the item.
 */
#include "Game/Views/SceneFlow/CollectionItemView.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/SceneFlow/CollectionItems.h"
#include "Game/Model/Screens/CollectionStore.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Resources/Resources.h"
#include "UISystem/Text/Text.h"

void CollectionItemView::Show(CollectionItem* shown)
{
    item = shown;
    // A null item hides the whole game object; the label then keeps its old text, unseen.
    get_gameObject()->SetActive(shown != nullptr);
    if (shown != nullptr && KestrumEngine::Object::op_Implicit(nameLabel))
        nameLabel->set_text(shown->GetLocalizedName());
}

KestrumEngine::GameObject* CollectionItemView::MakeCard(CollectionItem* item, corvane::Object* content)
{
    if (item == nullptr)
        return nullptr;
    KestrumEngine::GameObject* prefab = CollectionStore::cardPrefab;
    // The loaded prefab is not stored back in CollectionStore, so the next card without a set
    // prefab asks the resources again.
    if (!KestrumEngine::Object::op_Implicit(prefab))
        prefab = KestrumEngine::Resources::Load<KestrumEngine::GameObject>(
            corvane::String::New(CollectionStore::kCardResource));
    if (!KestrumEngine::Object::op_Implicit(prefab))
    {
        KestrumEngine::Debug::LogError(corvane::String::New(CollectionStore::kNoCardMessage));
        return nullptr;
    }
    auto* card = static_cast<KestrumEngine::GameObject*>(KestrumEngine::Object::Instantiate(prefab));
    // The true includes inactive children, so a view that starts inactive is found too. A card
    // without any view is still returned, just unfilled.
    if (auto* view = card->GetComponentInChildren<CollectionItemView>(true); KestrumEngine::Object::op_Implicit(view))
    {
        view->content = content;
        view->Show(item);
    }
    return card;
}

CORVANE_DEFINE_CLASS(CollectionItemView, GameAssembly, "", "CollectionItemView", corvane::kClassPublic,
                     CORVANE_FIELD(nameLabel, corvane::kFieldPublic), CORVANE_FIELD(item, corvane::kFieldPrivate),
                     CORVANE_FIELD(content, corvane::kFieldPrivate), CORVANE_METHOD(Show), CORVANE_METHOD(MakeCard))
