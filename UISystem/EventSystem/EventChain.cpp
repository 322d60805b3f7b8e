/*
 * Builds the path an event climbs by following parent links until there is none, into a list the
 * caller can reuse.
 */
#include "UISystem/EventSystem/EventChain.h"

void CollectTransformChain(KestrumEngine::GameObject* root, TransformList* list)
{
    list->Clear();
    if (KestrumEngine::Object::op_Equality(root, nullptr))
        return;
    for (KestrumEngine::Transform* transform = root->get_transform();
         !KestrumEngine::Object::op_Equality(transform, nullptr); transform = transform->get_parent())
        list->Add(transform);
}
