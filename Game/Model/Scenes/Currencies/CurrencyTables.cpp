/*
 * Describes the currency and item ids, their rows and their tables to the runtime, with no logic
 * of its own. Each table holds an array of rows, and CurrencyDefinition later turns those rows
 * into the catalogue. Both row classes are marked serializable, while the tables are plain public
 * classes.
 */
#include "Game/Model/Scenes/Currencies/CurrencyTables.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/FieldOfGameClass.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// The enumerator text becomes the key of a definition, so renaming EffectBurn would change what
// GetByKey finds. The numbers matter too: wallet kind 3 gives 100 + 3 = 103, EffectGlow. They have
// a gap, as 105 has no enumerator, so code that counts from 100 to 106 must expect an id without a
// name.
CORVANE_DEFINE_ENUM(CurrencyId, GameAssembly, "", "CurrencyId", corvane::kClassPublic, CORVANE_ENUM_VALUE(None),
                    CORVANE_ENUM_VALUE(EffectBurn), CORVANE_ENUM_VALUE(EffectFreeze), CORVANE_ENUM_VALUE(EffectSpark),
                    CORVANE_ENUM_VALUE(EffectGlow), CORVANE_ENUM_VALUE(EffectMist), CORVANE_ENUM_VALUE(EffectShock))
CORVANE_DEFINE_ENUM(ItemId, GameAssembly, "", "ItemId", corvane::kClassPublic, CORVANE_ENUM_VALUE(None),
                    CORVANE_ENUM_VALUE(MapFragment), CORVANE_ENUM_VALUE(GateKey), CORVANE_ENUM_VALUE(ChestKey))
CORVANE_DEFINE_CLASS(CurrencyRow, GameAssembly, "", "CurrencyRow", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(id, corvane::kFieldPublic), CORVANE_FIELD(icon, corvane::kFieldPublic),
                     CORVANE_FIELD(nameKey, corvane::kFieldPublic), CORVANE_FIELD(nameKeyAlt, corvane::kFieldPublic),
                     CORVANE_FIELD(keptOnReset, corvane::kFieldPublic), CORVANE_FIELD(extraArt, corvane::kFieldPublic),
                     CORVANE_FIELD(anchorName, corvane::kFieldPublic),
                     CORVANE_FIELD(consumeOnReceive, corvane::kFieldPublic),
                     CORVANE_FIELD(texture, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(CurrencyTable, GameAssembly, "", "CurrencyTable", corvane::kClassPublic,
                     CORVANE_FIELD(rows, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(ItemRow, GameAssembly, "", "ItemRow", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(id, corvane::kFieldPublic), CORVANE_FIELD(icon, corvane::kFieldPublic),
                     CORVANE_FIELD(nameKey, corvane::kFieldPublic),
                     FieldOfGameClass<"LootDrop">(CORVANE_FIELD(pickupPrefab, corvane::kFieldPublic)))
CORVANE_DEFINE_CLASS(ItemTable, GameAssembly, "", "ItemTable", corvane::kClassPublic,
                     CORVANE_FIELD(rows, corvane::kFieldPublic))
