#pragma once

// The letter of a character's two-character JSON escape ('n' for a line feed, '"' for a quote),
// or 0 when it has none. Shared by the writers of JSON text.
inline char16_t JsonShortEscapeOf(char16_t unit)
{
    switch (unit)
    {
    case u'\b': return u'b';
    case u'\t': return u't';
    case u'\n': return u'n';
    case u'\f': return u'f';
    case u'\r': return u'r';
    case u'"': return u'"';
    case u'\\': return u'\\';
    default: return u'\0';
    }
}
