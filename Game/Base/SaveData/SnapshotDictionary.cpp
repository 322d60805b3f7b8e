/*
 * Holds the parts of the snapshot dictionaries that do not depend on key or value types: the
 * warnings are put together and logged here, and the stored element count is read for the delete.
 * The class definitions at the end are the two-parameter generic definitions that the template's
 * instances refer to.
 */
#include "Game/Base/SaveData/SnapshotDictionary.h"

#include "ScriptAPI/Logging/Debug.h"

namespace SnapshotDictionaryTexts
{
namespace
{
corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}
void Warn(corvane::String* message)
{
    KestrumEngine::Debug::LogWarning(message);
}
}

void WarnCountMismatch(const char* text, corvane::String* storeKey)
{
    Warn(corvane::String::Concat(Text(text), storeKey));
}

void WarnMissingKey(corvane::String* storeKey)
{
    Warn(corvane::String::Concat(Text(kMissingKeyStart), storeKey, Text(kKeyListEnd)));
}

void WarnRepeatedKey(corvane::String* keyText, corvane::String* storeKey)
{
    // Key text 7 under the store key items gives: The key '7' is repeated in the saved key list
    // 'items'.
    Warn(corvane::String::Concat(corvane::String::Concat(Text(kRepeatedKeyStart), keyText, Text(kRepeatedKeyMiddle)),
                                 storeKey, Text(kKeyListEnd)));
}

void WarnPresentKey(corvane::String* keyText)
{
    Warn(corvane::String::Concat(Text(kPresentKeyStart), keyText, Text(kPresentKeyEnd)));
}

int32_t StoredCount(KeyValueStore* store, corvane::String* key)
{
    // The fallback -1 tells an absent count from a stored 0. A count outside 0 to kMaxStoredCount
    // also becomes -1, so a damaged one cannot send the delete loop through a huge range.
    const int32_t count = store->Get<int32_t>(KeyValueStore::ArrayCountKey(key), -1);
    return count >= 0 && count <= KeyValueStore::kMaxStoredCount ? count : -1;
}
}

CORVANE_DEFINE_CLASS(SnapshotDictionaryDefinition, GameAssembly, "", "SnapshotDictionary`2", corvane::kClassPublic,
                     corvane::GenericDefinition(2))
CORVANE_DEFINE_CLASS(SnapshotEntryDefinition, GameAssembly, "", "SnapshotDictionary`2/Entry", corvane::kClassPublic,
                     corvane::GenericDefinition(2))
CORVANE_DEFINE_CLASS(SnapshotTextValueEntryDefinition, GameAssembly, "", "SnapshotDictionary`2/TextValueEntry",
                     corvane::kClassPublic, corvane::GenericDefinition(2))
CORVANE_DEFINE_CLASS(SnapshotTextEntryDefinition, GameAssembly, "", "SnapshotDictionary`2/TextEntry",
                     corvane::kClassPublic, corvane::GenericDefinition(2))
