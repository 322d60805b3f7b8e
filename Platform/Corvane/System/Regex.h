#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace corvane
{
class String;
}

namespace System::Text::RegularExpressions
{
// System.Text.RegularExpressions.Regex, as far as script code uses it: a pattern compiled once
// and searched for in texts. The pattern language is the ECMAScript one (classes, groups,
// alternation, quantifiers, anchors); matching runs over the text's UTF-8 form, so a character
// class names ASCII characters only. Matching takes time linear in the text and a stack bounded
// by the pattern, whatever text it is given. Compiled patterns are kept process-wide, once per
// pattern text, as script code builds its patterns from a few fixed literals.
class Regex : public corvane::Object
{
    CORVANE_CLASS(Regex, corvane::Object)

public:
    // A null pattern raises System.ArgumentNullException, one that does not parse
    // System.ArgumentException.
    static Regex* New(corvane::String* pattern);
    // Whether the pattern matches anywhere in the text; a null text raises
    // System.ArgumentNullException.
    bool IsMatch(corvane::String* input);
    corvane::String* ToString() { return m_Pattern; }

private:
    corvane::String* m_Pattern = nullptr;
};
}
