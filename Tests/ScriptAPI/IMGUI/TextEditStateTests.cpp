#include "Platform/Corvane/String.h"
#include "ScriptAPI/IMGUI/TextEditState.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

using KestrumEngine::TextEditState;

namespace
{
using TextEditStateTest = kestrum::test::CorvaneTest;

TEST_F(TextEditStateTest, LineBreaksBecomeBlanksAndPairsTheirReplacement)
{
    struct Case
    {
        const char* text;
        const char* oneLine;
    };
    const Case cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"a\r\nb", "a b"},
        {"a\nb\rc", "a b c"},
        // A pair read in order: "\n\r" is two single breaks, "\r\r\n" a single one and a pair.
        {"a\n\rb", "a  b"},
        {"a\r\r\nb", "a  b"},
        {"\r\n\r\n", "  "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextEditState::ReplaceNewlines(corvane::String::New(c.text))->ToUtf8(), c.oneLine);
    }
    EXPECT_EQ(kestrum::test::RaisedExceptionName([] { TextEditState::ReplaceNewlines(nullptr); }),
              "NullReferenceException");
}
}
