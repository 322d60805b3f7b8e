/*
 * Builds the store keys and error messages that stored dictionaries of all key and value types
 * share, so that the template itself carries no text handling.
 */
#include "Game/Base/SaveData/StoredDictionary.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Logging/Debug.h"

namespace StoredDictionaryTexts
{
namespace
{
corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}
}

corvane::String* EntryKey(corvane::String* prefix, corvane::String* keyText)
{
    // Prefix hero and key text 7 give hero/7; the key list of that prefix is under hero#keys.
    return corvane::String::Concat(prefix, Text(kEntrySeparator), keyText);
}

corvane::String* KeyListKey(corvane::String* prefix)
{
    return corvane::String::Concat(prefix, Text(kKeyListSuffix));
}

void ReportNoKeySet()
{
    KestrumEngine::Debug::LogError(Text(kNoKeySetMessage));
}

void ReportUnreadableKey(corvane::String* keyText)
{
    KestrumEngine::Debug::LogError(
        corvane::String::Concat(Text(kUnreadableKeyStart), keyText, Text(kUnreadableKeyEnd)));
}
}

CORVANE_DEFINE_CLASS(StoredDictionaryDefinition, GameAssembly, "", "StoredDictionary`2", corvane::kClassPublic,
                     corvane::GenericDefinition(2))
