#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

class ItemDefinition;
namespace KestrumEngine
{
class Texture;
}

// An item the player owns: what it is and the picture it is shown with.
class ItemInstance : public corvane::Object
{
    CORVANE_CLASS(ItemInstance, corvane::Object)

public:
    static ItemInstance* New(ItemDefinition* definition, KestrumEngine::Texture* texture);

    ItemDefinition* get_Definition() { return definition; }
    KestrumEngine::Texture* get_Texture() { return texture; }
    // The text of its definition's name key in the current language; empty without a definition.
    corvane::String* GetLocalizedName();

    ItemDefinition* definition = nullptr;
    KestrumEngine::Texture* texture = nullptr;
};
