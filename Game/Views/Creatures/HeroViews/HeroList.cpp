/*
 * Builds one list item for each hero definition of the chosen kind, in catalogue order, under the
 * content transform. The array of items doubles as the mark that the list has been built.
 */
#include "Game/Views/Creatures/HeroViews/HeroList.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Views/Creatures/HeroViews/HeroListItem.h"
#include "Game/Views/Screens/ContextVisibility.h"

void HeroList::Build()
{
    // Even an empty array counts as built, so later calls do not add the items twice.
    if (items != nullptr)
        return;
    HeroCatalog::DefinitionList* definitions = HeroCatalog::GetDefinitionsOfKind(static_cast<HeroKind>(kind));
    // No definition list is treated as an empty one.
    const int32_t count = definitions != nullptr ? definitions->get_Count() : 0;
    items = corvane::Array<HeroListItem*>::New(count);
    for (int32_t i = 0; i < count; ++i)
    {
        HeroListItem* item = HeroListItem::Create(itemPrefab, definitions->get_Item(i), content);
        (*items)[i] = item;
        // The auxiliary part is optional; where present, it receives the context shared by the
        // whole list.
        if (KestrumEngine::Object::op_Implicit(item->auxiliary))
            item->auxiliary->SetContext(sharedContext);
    }
}

CORVANE_DEFINE_CLASS(HeroList, GameAssembly, "", "HeroList", corvane::kClassPublic,
                     CORVANE_FIELD(kind, corvane::kFieldPublic), CORVANE_FIELD(itemPrefab, corvane::kFieldPublic),
                     CORVANE_FIELD(content, corvane::kFieldPublic), CORVANE_FIELD(sharedContext, corvane::kFieldPublic),
                     CORVANE_FIELD(items, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable), CORVANE_METHOD(Build))
