/*
 * Registers the two open generic definitions, each with two type parameters, that the header's
 * closed dictionary classes name as their origin.
 */
#include "Game/Base/SaveData/EnumStoredDictionary.h"

CORVANE_DEFINE_CLASS(EnumStoredDictionaryDefinition, GameAssembly, "", "EnumStoredDictionary`2", corvane::kClassPublic,
                     corvane::GenericDefinition(2))
CORVANE_DEFINE_CLASS(EnumNameStoredDictionaryDefinition, GameAssembly, "", "EnumNameStoredDictionary`2",
                     corvane::kClassPublic, corvane::GenericDefinition(2))
