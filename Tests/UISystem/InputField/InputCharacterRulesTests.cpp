// The built-in character checks of the input field: one table of validation, text, insertion
// index and character, and the name rule fed a whole name one character at a time.

#include "UISystem/InputField/InputCharacterRules.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using V = InputCharacterValidation;

struct RuleCase
{
    V validation;
    std::u16string text;
    int32_t pos;
    char16_t ch;
    bool caretAtStart;
    char16_t expected;
};

TEST(InputCharacterRulesTest, EachValidationKeepsChangesOrRefusesTheCharacter)
{
    const RuleCase cases[] = {
        {V::None, u"", 0, u'%', false, u'%'},
        {V::Integer, u"12", 2, u'3', false, u'3'},
        {V::Integer, u"12", 2, u'a', false, 0},
        {V::Integer, u"12", 2, u'.', false, 0},
        {V::Integer, u"12", 2, u'-', false, 0},
        {V::Integer, u"12", 0, u'-', false, u'-'},
        // A caret at the start lets a minus in even where the text is appended to.
        {V::Integer, u"12", 2, u'-', true, u'-'},
        // Nothing goes before a leading minus sign.
        {V::Integer, u"-1", 0, u'5', false, 0},
        {V::Integer, u"-1", 0, u'-', false, 0},
        {V::Decimal, u"1", 1, u'.', false, u'.'},
        {V::Decimal, u"1.5", 3, u'.', false, 0},
        {V::Decimal, u"1.5", 3, u'-', false, 0},
        {V::Decimal, u"", 0, u'-', false, u'-'},
        {V::Alphanumeric, u"", 0, u'Z', false, u'Z'},
        {V::Alphanumeric, u"", 0, u'7', false, u'7'},
        {V::Alphanumeric, u"", 0, u'_', false, 0},
        {V::Alphanumeric, u"", 0, u'\u00e9', false, 0},
        {V::EmailAddress, u"a", 1, u'@', false, u'@'},
        {V::EmailAddress, u"a@b", 3, u'@', false, 0},
        {V::EmailAddress, u"a", 1, u'+', false, u'+'},
        {V::EmailAddress, u"a.", 2, u'.', false, 0},
        {V::EmailAddress, u"a.b", 1, u'.', false, 0},
        {V::EmailAddress, u"ab", 2, u'.', false, u'.'},
        {V::EmailAddress, u"", 0, u'.', false, u'.'},
        {V::EmailAddress, u"a", 1, u' ', false, 0},
        {V::Name, u"", 0, u'j', false, u'J'},
        {V::Name, u"J", 1, u'O', false, u'o'},
        {V::Name, u"O'", 2, u'N', false, u'N'},
        {V::Name, u"Jo ", 3, u' ', false, 0},
        {V::Name, u"O'n", 3, u'\'', false, 0},
        {V::Name, u"Jo", 2, u'-', false, 0},
        {V::Name, u"", 0, u' ', false, 0},
        // A letter without case stays as it is.
        {V::Name, u"", 0, u'\u05d0', false, u'\u05d0'},
        {static_cast<V>(9), u"", 0, u'a', false, 0},
    };
    for (const RuleCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "validation " << static_cast<int>(c.validation) << " pos " << c.pos << " ch "
                                        << static_cast<int>(c.ch));
        EXPECT_EQ(input_rules::ValidateCharacter(c.validation, c.text, c.pos, c.ch, c.caretAtStart), c.expected);
    }
}

// Fed as it is typed, each character inserted at the end of what was kept.
std::u16string Typed(V validation, std::u16string_view input)
{
    std::u16string kept;
    for (char16_t ch : input)
    {
        const char16_t result =
            input_rules::ValidateCharacter(validation, kept, static_cast<int32_t>(kept.size()), ch, kept.empty());
        if (result != 0)
            kept.push_back(result);
    }
    return kept;
}

TEST(InputCharacterRulesTest, TypedTextsComeOutCorrected)
{
    EXPECT_EQ(Typed(V::Name, u"anna  smith"), u"Anna Smith");
    EXPECT_EQ(Typed(V::Name, u"o'ne'il"), u"O'neil");
    EXPECT_EQ(Typed(V::Name, u"MARY jANE"), u"Mary Jane");
    EXPECT_EQ(Typed(V::EmailAddress, u"me@@x..org"), u"me@x.org");
    EXPECT_EQ(Typed(V::Decimal, u"-1.2.3-"), u"-1.23");
    EXPECT_EQ(Typed(V::Integer, u"4-2"), u"42");
}
}
