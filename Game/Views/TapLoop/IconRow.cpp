#include "Game/Views/TapLoop/IconRow.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "UISystem/Images/Image.h"

using KestrumEngine::GameObject;

IconEntry* IconEntry::New(KestrumEngine::Sprite* icon)
{
    auto* entry = static_cast<IconEntry*>(corvane::NewObject(corvane::ClassOf<IconEntry>()));
    entry->icon = icon;
    return entry;
}

void IconView::Apply(IconEntry* entry)
{
    corvane::Required(image).set_sprite(corvane::Required(entry).icon);
}

void IconRow::Show(EntryList* entries)
{
    if (views == nullptr)
        views = ViewList::New();
    const int32_t count = entries != nullptr ? entries->get_Count() : 0;
    while (views->get_Count() < count)
    {
        auto* copy =
            static_cast<GameObject*>(KestrumEngine::Object::Instantiate(corvane::Required(prefab).get_gameObject()));
        KestrumEngine::Transform* placed = copy->get_transform();
        placed->SetParent(parent, false);
        placed->SetAsLastSibling();
        views->Add(copy->GetComponent<IconView>());
    }
    for (int32_t i = 0; i < count; ++i)
    {
        IconView& view = corvane::Required(views->get_Item(i));
        view.Apply(entries->get_Item(i));
        ObjectActivation::SetActiveIfChanged(view.get_gameObject(), true);
    }
    for (int32_t i = count; i < views->get_Count(); ++i)
        ObjectActivation::SetActiveIfChanged(corvane::Required(views->get_Item(i)).get_gameObject(), false);
    ObjectActivation::SetActiveIfChanged(root, count > 0);
}

CORVANE_DEFINE_CLASS(IconEntry, GameAssembly, "", "IconEntry", corvane::kClassPublic,
                     CORVANE_FIELD(icon, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(IconView, GameAssembly, "", "IconView", corvane::kClassPublic,
                     CORVANE_FIELD(image, corvane::kFieldPublic), CORVANE_METHOD(Apply))
CORVANE_DEFINE_CLASS(IconRow, GameAssembly, "", "IconRow", corvane::kClassPublic,
                     CORVANE_FIELD(root, corvane::kFieldPublic), CORVANE_FIELD(parent, corvane::kFieldPublic),
                     CORVANE_FIELD(prefab, corvane::kFieldPublic), CORVANE_FIELD(views, corvane::kFieldPrivate),
                     CORVANE_METHOD(Show))
