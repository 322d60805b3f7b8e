/*
 * Fills a list of item views from a list of rows and reuses the views between calls. Show asks
 * ViewAt for one view per row, hands each its row, then hides the views left over from a longer
 * list. The views are kept in row order with the template itself as view 0, so the template is
 * also shown and hidden as a row.
 */
#include "Game/Views/TapLoop/ItemListView.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "Game/Model/TapLoop/BonusItemTable.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "UISystem/Text/Text.h"

void ItemView::SetRow(BonusItemRow* value)
{
    row = value;
    if (KestrumEngine::Object::op_Implicit(label))
        label->set_text(value != nullptr ? value->GetName() : corvane::String::Empty());
}

ItemView* ItemListView::ViewAt(int32_t index)
{
    if (views == nullptr)
    {
        views = Views::New();
        if (KestrumEngine::Object::op_Implicit(itemTemplate))
            views->Add(itemTemplate);
    }
    // Makes views until the index exists: with 2 views, index 4 adds three. Null means there is no
    // template to copy.
    while (views->get_Count() <= index)
    {
        if (!KestrumEngine::Object::op_Implicit(itemTemplate))
            return nullptr;
        auto* made = KestrumEngine::Object::Instantiate(itemTemplate);
        made->get_transform()->SetParent(itemTemplate->get_transform()->get_parent(), false);
        views->Add(made);
    }
    return views->get_Item(index);
}

void ItemListView::Show(Rows* rows)
{
    const int32_t count = rows != nullptr ? rows->get_Count() : 0;
    shownCount = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        ItemView* view = ViewAt(i);
        if (view == nullptr)
            break;
        view->SetRow(rows->get_Item(i));
        ObjectActivation::SetActiveIfChanged(view->get_gameObject(), true);
        ++shownCount;
    }
    // With no rows the loop above never calls ViewAt, so this call creates the view list before
    // its count is read, and enters the template so that it gets hidden.
    ViewAt(0);
    // With 5 views and 3 rows, views 3 and 4 are hidden and kept for a longer list.
    for (int32_t i = shownCount; i < views->get_Count(); ++i)
    {
        ItemView* view = views->get_Item(i);
        if (KestrumEngine::Object::op_Implicit(view))
            ObjectActivation::SetActiveIfChanged(view->get_gameObject(), false);
    }
    ObjectActivation::SetActiveIfChanged(root, shownCount > 0);
}

CORVANE_DEFINE_CLASS(ItemView, GameAssembly, "", "ItemView", corvane::kClassPublic,
                     CORVANE_FIELD(label, corvane::kFieldPublic), CORVANE_FIELD(row, corvane::kFieldPrivate),
                     CORVANE_METHOD(SetRow))
CORVANE_DEFINE_CLASS(ItemListView, GameAssembly, "", "ItemListView", corvane::kClassPublic,
                     CORVANE_FIELD(root, corvane::kFieldPublic), CORVANE_FIELD(itemTemplate, corvane::kFieldPublic),
                     CORVANE_FIELD(views, corvane::kFieldPrivate), CORVANE_FIELD(shownCount, corvane::kFieldPrivate),
                     CORVANE_METHOD(Show))
