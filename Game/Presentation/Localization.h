#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/GenericDictionary.h"

// The texts of the selected language by key. Until a language table is installed every key reads
// as itself (with an error, since the player would see keys).
class Localization : public corvane::Object
{
    CORVANE_CLASS(Localization, corvane::Object)
    using Table = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>;

    // The key's text; a key the table lacks reads as itself.
    static corvane::String* Get(corvane::String* key);
    // The key's text used as a composite format of the arguments; a format error is logged and the
    // unformatted text returned.
    static corvane::String* Format(corvane::String* key, corvane::Array<corvane::Object*>* arguments);
    // Installs the selected language's table (null removes it).
    static void SetTable(Table* texts);

    static constexpr char kNoTableMessage[] = "No language table is loaded; the text key is shown: ";
    static constexpr char kFormatErrorMessage[] = "The localized text cannot be formatted: ";
    static inline Table* table = nullptr;
};
