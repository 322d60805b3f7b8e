#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
class Sprite;
class Transform;
namespace UI
{
class Image;
}
}

// One entry of an icon row: the icon it shows.
class IconEntry : public corvane::Object
{
    CORVANE_CLASS(IconEntry, corvane::Object)

    static IconEntry* New(KestrumEngine::Sprite* icon);
    KestrumEngine::Sprite* icon = nullptr;
};

// One icon of a row, on the row's prefab.
class IconView : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(IconView, KestrumEngine::CorvaneBehaviour)

    void Apply(IconEntry* entry);

    KestrumEngine::UI::Image* image = nullptr;
};

// A row of icons built from a list: one view per entry, made once and reused; views beyond the
// list are hidden, and the row's root shows only while it has icons.
class IconRow : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(IconRow, KestrumEngine::CorvaneBehaviour)

    using EntryList = System::Collections::Generic::List<IconEntry*>;
    using ViewList = System::Collections::Generic::List<IconView*>;

    // A null list shows nothing.
    void Show(EntryList* entries);

    KestrumEngine::GameObject* root = nullptr;
    KestrumEngine::Transform* parent = nullptr;
    IconView* prefab = nullptr;
    ViewList* views = nullptr;
};
