/*
 * Maps case and tests for letters, one code point at a time, through a single locale object that
 * the functions share.
 */
#include "Platform/Corvane/System/UnicodeCase.h"

#include <cwctype>
#include <locale.h>

namespace corvane::text
{
namespace
{
locale_t UnicodeLocale()
{
    static const locale_t locale = [] {
        // newlocale returns zero if the host has no C.UTF-8; the plain C locale then takes its
        // place.
        locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        return made != static_cast<locale_t>(0) ? made : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
    }();
    return locale;
}
}

char32_t SimpleUpperCase(char32_t codePoint)
{
    return static_cast<char32_t>(towupper_l(static_cast<wint_t>(codePoint), UnicodeLocale()));
}

char32_t SimpleLowerCase(char32_t codePoint)
{
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(codePoint), UnicodeLocale()));
}

bool IsLetter(char32_t codePoint)
{
    return iswalpha_l(static_cast<wint_t>(codePoint), UnicodeLocale()) != 0;
}
}
