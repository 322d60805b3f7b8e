// The small engine routines: language codes, the platform code and property identifiers of names
// given by script code.

#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Player/EngineUtilities.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Tests/Support/CorvaneTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

TEST(EngineUtilities, LanguageNumbersGiveTheirCodes)
{
    const struct
    {
        // The rows include both ends of the range, 0 and 39. Numbers outside it give an empty
        // string and not null, which the string comparison would reject.
        int32_t language;
        const char* code;
    } rows[] = {{0, "af"}, {6, "zh"}, {10, "en"}, {17, "he"}, {31, "hr"}, {39, "vi"}, {40, ""}, {-1, ""}, {1000, ""}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.language);
        EXPECT_STREQ(SystemLanguageToCode(row.language), row.code);
    }
    // Goes through all forty numbers, so a gap in the table between the sampled rows is noticed.
    for (int32_t language = 0; language < 40; ++language)
        EXPECT_EQ(strlen(SystemLanguageToCode(language)), 2u) << language;
    EXPECT_EQ(GetRuntimePlatform(), 8);
}

class ScriptingStringPropertyID : public kestrum::test::CorvaneTest
{
protected:
    void SetUp() override
    {
        CorvaneTest::SetUp();
        // Property names need the object model to be running, which the test asserts before it
        // uses them.
        kestrum::test::EnsureObjectModelStarted();
    }
};

TEST_F(ScriptingStringPropertyID, NamesGetTheIdentifierOfTheirText)
{
    ASSERT_TRUE(AreShaderPropertyNamesRunning());
    FastPropertyName expected;
    expected.Init("_EngineUtilitiesColor");
    EXPECT_EQ(ScriptingStringToPropertyID(ScriptingStringNew("_EngineUtilitiesColor")), expected.index);
    // The two escaped bytes are é in UTF-8, so this name shows that text beyond ASCII survives the
    // way from a script string to the stored name.
    const int32_t other = ScriptingStringToPropertyID(ScriptingStringNew("_EngineUtilities\xC3\xA9"));
    EXPECT_NE(other, expected.index);
    EXPECT_STREQ(FastPropertyName(other).GetName(), "_EngineUtilities\xC3\xA9");
    // A null string gives -1 instead of an identifier.
    EXPECT_EQ(ScriptingStringToPropertyID(nullptr), -1);
}
