/*
 * Checks how a word-wrap layout entry derives its height and width limits, and how often it
 * measures text to do so. The fixture puts fakes with fixed results in place of the two measuring
 * natives of GUIStyle, and both fakes count their calls in s_Measures. Each table row resets that
 * count, builds a fresh entry, runs one calculation and compares both the limits and the count.
 */
#include "Platform/Corvane/String.h"
#include "ScriptAPI/IMGUI/GUIContent.h"
#include "ScriptAPI/IMGUI/GUILayoutItem.h"
#include "ScriptAPI/IMGUI/GUIStyle.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

using namespace kestrum::test;
using KestrumEngine::GUIContent;
using KestrumEngine::GUILayoutWordWrapEntry;
using KestrumEngine::GUIStyle;

namespace
{
// A style whose text is 40 to 120 wide and whose wrapped height is 2400 divided by the width.
int s_Measures = 0;
// At the width of 80 that the height test uses, this gives 2400 / 80 = 30.
float CalcHeightNative(void*, GUIContent*, float width)
{
    ++s_Measures;
    return 2400.0f / width;
}
void CalcMinMaxWidthNative(void*, GUIContent*, float* minWidth, float* maxWidth)
{
    ++s_Measures;
    *minWidth = 40.0f;
    *maxWidth = 120.0f;
}

class WordWrapEntryTest : public ScriptMathTest
{
protected:
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        // The fakes are registered before the test body runs, so the calculations there reach
        // them.
        RegisterTestNatives({
            {"KestrumEngine.GUIStyle::Internal_CalcHeight", &CalcHeightNative},
            {"KestrumEngine.GUIStyle::Internal_CalcMinMaxWidth", &CalcMinMaxWidthNative},
        });
        s_Measures = 0;
    }
    static GUILayoutWordWrapEntry* Entry()
    {
        auto* entry =
            static_cast<GUILayoutWordWrapEntry*>(corvane::NewObject(corvane::ClassOf<GUILayoutWordWrapEntry>()));
        entry->style = static_cast<GUIStyle*>(corvane::NewObject(corvane::ClassOf<GUIStyle>()));
        entry->content = GUIContent::New(corvane::String::New("a long label that wraps"));
        return entry;
    }
};

TEST_F(WordWrapEntryTest, HeightsNotForcedTakeTheHeightAtTheEntryWidth)
{
    // A forced height of 0 means not forced. With only the minimum forced to 10, the minimum
    // becomes 10 and the maximum the measured 30. With both forced nothing is measured, and the
    // entry keeps the limits 7 and 9 it had before.
    const struct
    {
        const char* what;
        float forcedMin;
        float forcedMax;
        float min;
        float max;
        int measures;
    } cases[] = {
        {"none forced", 0, 0, 30, 30, 1},
        {"only the maximum forced", 0, 50, 30, 50, 1},
        {"only the minimum forced", 10, 0, 10, 30, 1},
        {"both forced", 10, 50, 7, 9, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        s_Measures = 0;
        GUILayoutWordWrapEntry* entry = Entry();
        entry->rect.width = 80.0f;
        entry->forcedMinHeight = c.forcedMin;
        entry->forcedMaxHeight = c.forcedMax;
        // These starting limits match no measured or forced height, so a result of 7 or 9 can only
        // mean that the limit was left alone.
        entry->minHeight = 7.0f;
        entry->maxHeight = 9.0f;
        entry->CalcHeight();
        EXPECT_EQ(entry->minHeight, c.min);
        EXPECT_EQ(entry->maxHeight, c.max);
        EXPECT_EQ(s_Measures, c.measures);
    }
}

TEST_F(WordWrapEntryTest, WidthLimitsThatAreZeroTakeTheMeasuredWidths)
{
    // A limit of 0 is open and takes the measured 40 or 120, while any other value stays. One
    // measurement supplies both ends, so two open limits still cost one call.
    const struct
    {
        const char* what;
        float min;
        float max;
        float expectedMin;
        float expectedMax;
        int measures;
    } cases[] = {
        {"both zero", 0, 0, 40, 120, 1},
        {"a fixed minimum", 60, 0, 60, 120, 1},
        {"a fixed maximum", 0, 90, 40, 90, 1},
        {"both fixed", 60, 90, 60, 90, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        s_Measures = 0;
        GUILayoutWordWrapEntry* entry = Entry();
        entry->minWidth = c.min;
        entry->maxWidth = c.max;
        entry->CalcWidth();
        EXPECT_EQ(entry->minWidth, c.expectedMin);
        EXPECT_EQ(entry->maxWidth, c.expectedMax);
        EXPECT_EQ(s_Measures, c.measures);
    }
}
}
