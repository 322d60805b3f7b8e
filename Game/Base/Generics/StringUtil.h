#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"

#include <cstdint>
#include <type_traits>

// The game's static text utilities.
class StringUtil : public corvane::Object
{
    CORVANE_CLASS(StringUtil, corvane::Object)

    // A member of the enumeration T from its name (case-sensitive; blanks around it, a decimal
    // value and a comma list of names are accepted too). The empty text fails silently; any other
    // text that does not parse, and every text when T is no enumeration, fails with one warning.
    // The variable is written only on success.
    template<class T>
    static bool TryParse(corvane::String* text, T& value)
    {
        int64_t parsed = 0;
        if (!ParseMember(corvane::ClassOf<std::remove_pointer_t<T>>(), text, parsed))
            return false;
        // Only an enumeration parses, so the other copies never get here.
        if constexpr (std::is_enum_v<T>)
            value = static_cast<T>(parsed);
        return true;
    }

    // String.Format of the arguments; a format that does not fit them (a bad item, a placeholder
    // past the arguments) is logged with the reason and comes back unchanged. Other failures pass on.
    static corvane::String* SafeFormat(corvane::String* format, corvane::Array<corvane::Object*>* arguments);

    // The non-generic body of TryParse: the parsed value widened to int64.
    static bool ParseMember(const corvane::Class& type, corvane::String* text, int64_t& value);

    static constexpr char kFormatErrorStart[] = "Could not format the text '";
    static constexpr char kFormatErrorMiddle[] = "': ";
    static constexpr char kParseWarningStart[] = "Could not read a value of ";
    static constexpr char kParseWarningMiddle[] = " from the text '";
    static constexpr char kParseWarningEnd[] = "'";
};
