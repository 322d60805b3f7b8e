/*
 * Finds hero definitions by id or by kind and hands out palette colours. The static lookups work
 * on the running catalogue from get_Instance, whereas FindByKind searches the object it is called
 * on. Lookups by id go through a static index that is filled once; lookups by kind walk the array
 * and ask each definition for its table row.
 */
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"

#include <string>

using KestrumEngine::Object;

namespace
{
// A definition without a table row belongs to no kind, so it is passed over and not reported.
bool IsOfKind(HeroDefinition* definition, HeroKind kind)
{
    HeroRow* row = definition->get_TableRow();
    return row != nullptr && row->kind == static_cast<int32_t>(kind);
}

// Null for a missing or destroyed catalogue as well as for one without an array, which leaves
// callers a single test.
corvane::Array<HeroDefinition*>* DefinitionsOf(HeroCatalog* catalog)
{
    return Object::op_Implicit(catalog) ? catalog->definitions : nullptr;
}
}

HeroCatalog* HeroCatalog::get_Instance()
{
    // The engine's comparison also counts a destroyed object as null, which a plain pointer test
    // would not.
    if (Object::op_Equality(instance, nullptr))
    {
        GameConfig* config = GameConfig::get_Instance();
        instance = Object::op_Implicit(config) ? config->heroCatalog : nullptr;
    }
    return instance;
}

KestrumEngine::Color HeroCatalog::GetColor(int32_t index)
{
    switch (index)
    {
    case 0: return colour0;
    case 1: return colour1;
    case 2: return colour2;
    case 3: return colour3;
    case 4: return colour4;
    default: return KestrumEngine::Color::get_white();
    }
}

HeroDefinition* HeroCatalog::FindByKind(HeroKind kind)
{
    if (definitions == nullptr)
        return nullptr;
    for (HeroDefinition* definition : *definitions)
    {
        if (Object::op_Implicit(definition) && IsOfKind(definition, kind))
            return definition;
    }
    return nullptr;
}

void HeroCatalog::BuildIndex()
{
    // The index is never rebuilt, so definitions added later are not found by id. The first call
    // must come when the configuration already holds its catalogue: the index exists from then on,
    // even if it stayed empty.
    if (definitionIndex != nullptr)
        return;
    definitionIndex = DefinitionIndex::New();
    corvane::Array<HeroDefinition*>* all = DefinitionsOf(get_Instance());
    if (all == nullptr)
        return;
    for (HeroDefinition* definition : *all)
    {
        if (!Object::op_Implicit(definition))
        {
            KestrumEngine::Debug::LogError(corvane::String::New(kMissingDefinitionError));
            continue;
        }
        // The null test has to come first, as a null id must not reach the dictionary. A
        // definition without an id is reported with the same message as a duplicate, with nothing
        // after it.
        if (definition->id == nullptr || definitionIndex->ContainsKey(definition->id))
        {
            const std::string id = definition->id != nullptr ? definition->id->ToUtf8() : "";
            KestrumEngine::Debug::LogError(corvane::String::New((kDuplicateIdError + id).c_str()));
            continue;
        }
        definitionIndex->Add(definition->id, definition);
    }
}

HeroDefinition* HeroCatalog::FindById(corvane::String* id)
{
    // Guarantees that the index exists before it is used below.
    BuildIndex();
    HeroDefinition* found = nullptr;
    if (id != nullptr)
        definitionIndex->TryGetValue(id, &found);
    return found;
}

// The list is new on each call and never null, so a caller may change it without touching the
// catalogue.
HeroCatalog::DefinitionList* HeroCatalog::GetDefinitionsOfKind(HeroKind kind)
{
    DefinitionList* found = DefinitionList::New();
    corvane::Array<HeroDefinition*>* all = DefinitionsOf(get_Instance());
    if (all == nullptr)
        return found;
    for (HeroDefinition* definition : *all)
    {
        if (Object::op_Implicit(definition) && IsOfKind(definition, kind))
            found->Add(definition);
    }
    return found;
}

CORVANE_DEFINE_CLASS(HeroCatalog, GameAssembly, "", "HeroCatalog", corvane::kClassPublic,
                     CORVANE_FIELD(definitions, corvane::kFieldPublic),
                     CORVANE_FIELD(tierUpEffectPrefab, corvane::kFieldPublic),
                     CORVANE_FIELD(colour0, corvane::kFieldPublic), CORVANE_FIELD(colour1, corvane::kFieldPublic),
                     CORVANE_FIELD(colour2, corvane::kFieldPublic), CORVANE_FIELD(colour3, corvane::kFieldPublic),
                     CORVANE_FIELD(colour4, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(instance, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(definitionIndex, corvane::kFieldPrivate))
