/*
 * Binds a view to one collection item and shows its localized name, or hides the view when there
 * is no item.
 */
#include "Game/SceneFlow/CollectionItemView.h"

#include "Game/GameAssembly.h"
#include "Game/SceneFlow/CollectionItems.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/Text/Text.h"

void CollectionItemView::Show(CollectionItem* shown)
{
    item = shown;
    // A null item only deactivates the object; the label's text is left as it was.
    get_gameObject()->SetActive(shown != nullptr);
    if (shown != nullptr && KestrumEngine::Object::op_Implicit(nameLabel))
        nameLabel->set_text(shown->GetLocalizedName());
}

CORVANE_DEFINE_CLASS(CollectionItemView, GameAssembly, "", "CollectionItemView", corvane::kClassPublic,
                     CORVANE_FIELD(nameLabel, corvane::kFieldPublic), CORVANE_FIELD(item, corvane::kFieldPrivate),
                     CORVANE_FIELD(content, corvane::kFieldPrivate), CORVANE_METHOD(Show))
