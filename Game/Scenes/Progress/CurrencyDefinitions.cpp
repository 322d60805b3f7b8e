/*
 * Searches the installed list of currency definitions by id or by name. Both searches walk the
 * list from the front and return the list's own object, so when two definitions share an id or a
 * name the first one wins. Nothing is cached, so a newly installed list takes effect at the next
 * call.
 */
#include "Game/Scenes/Progress/CurrencyDefinitions.h"

#include "Game/GameAssembly.h"
#include "Platform/Corvane/String.h"

CurrencyDefinition* CurrencyDefinitions::Find(int32_t id)
{
    // Until a list is installed every id counts as unknown, and the answer is null.
    if (definitions == nullptr)
        return nullptr;
    for (CurrencyDefinition* definition : *definitions)
    {
        if (definition != nullptr && definition->id == id)
            return definition;
    }
    return nullptr;
}

CurrencyDefinition* CurrencyDefinitions::FindByName(corvane::String* name)
{
    if (definitions == nullptr)
        return nullptr;
    for (CurrencyDefinition* definition : *definitions)
    {
        if (definition != nullptr && corvane::String::op_Equality(definition->name, name))
            return definition;
    }
    return nullptr;
}

CORVANE_DEFINE_CLASS(CurrencyDefinition, GameAssembly, "", "CurrencyDefinition",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(id, corvane::kFieldPublic),
                     CORVANE_FIELD(name, corvane::kFieldPublic), CORVANE_FIELD(icon, corvane::kFieldPublic),
                     CORVANE_FIELD(unusable, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(CurrencyDefinitions, GameAssembly, "", "CurrencyDefinitions",
                     corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(definitions, corvane::kFieldPublic), CORVANE_METHOD(Find),
                     CORVANE_METHOD(FindByName))
