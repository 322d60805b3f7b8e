/*
 * Pairs an item definition with the texture it is shown with and takes the displayed name from
 * that definition.
 */
#include "Game/Model/TapLoop/ItemInstance.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/TapLoop/ItemDefinition.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Textures/Texture.h"

// Both pointers are stored as given, null included; GetLocalizedName allows for a null definition.
ItemInstance* ItemInstance::New(ItemDefinition* shownDefinition, KestrumEngine::Texture* shownTexture)
{
    auto* item = static_cast<ItemInstance*>(corvane::NewObject(corvane::ClassOf<ItemInstance>()));
    item->definition = shownDefinition;
    item->texture = shownTexture;
    return item;
}

corvane::String* ItemInstance::GetLocalizedName()
{
    return definition != nullptr ? definition->GetName() : corvane::String::Empty();
}

CORVANE_DEFINE_CLASS(ItemInstance, GameAssembly, "", "ItemInstance", corvane::kClassPublic,
                     CORVANE_FIELD(definition, corvane::kFieldPublic), CORVANE_FIELD(texture, corvane::kFieldPublic),
                     CORVANE_METHOD(GetLocalizedName))
