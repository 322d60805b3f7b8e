#pragma once

#include "Game/Model/Creatures/Heroes/HeroKind.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

class HeroDefinition;
namespace KestrumEngine
{
class GameObject;
}

// Every hero definition of the game in catalogue order (the order of the hero lists), with a
// palette of five colours. The game configuration holds it.
class HeroCatalog : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(HeroCatalog, KestrumEngine::ScriptableObject)
    using DefinitionIndex = System::Collections::Generic::Dictionary<corvane::String*, HeroDefinition*>;
    using DefinitionList = System::Collections::Generic::List<HeroDefinition*>;
    static constexpr int32_t kColourCount = 5;
    static constexpr char kMissingDefinitionError[] = "The hero catalogue holds an element that is no live definition";
    static constexpr char kDuplicateIdError[] = "The hero catalogue holds a second definition of the hero ";

    corvane::Array<HeroDefinition*>* definitions = nullptr;
    // Played over a battle figure as it reaches a new tier; none plays without it.
    KestrumEngine::GameObject* tierUpEffectPrefab = nullptr;
    KestrumEngine::Color colour0 = KestrumEngine::Color::get_white();
    KestrumEngine::Color colour1 = KestrumEngine::Color::get_white();
    KestrumEngine::Color colour2 = KestrumEngine::Color::get_white();
    KestrumEngine::Color colour3 = KestrumEngine::Color::get_white();
    KestrumEngine::Color colour4 = KestrumEngine::Color::get_white();

    // The cached catalogue; when it is missing or destroyed, the one the game configuration holds
    // (null while there is none).
    static HeroCatalog* get_Instance();
    // The palette colour 0..4; white for any other index.
    KestrumEngine::Color GetColor(int32_t index);
    // The earliest definition whose table row is of the kind, or null.
    HeroDefinition* FindByKind(HeroKind kind);

    // Builds the id index of the running catalogue once: a missing or destroyed element and a
    // second definition of an id each log one error and are left out (the first definition wins).
    static void BuildIndex();
    static HeroDefinition* FindById(corvane::String* id);
    // The live definitions of the kind, in catalogue order.
    static DefinitionList* GetDefinitionsOfKind(HeroKind kind);

    static inline HeroCatalog* instance = nullptr;
    static inline DefinitionIndex* definitionIndex = nullptr;
};
