/*
 * Covers the small pieces around shader parsing: the sorted error list, the static parse stack,
 * the global LOD limit, the current shader name and the module's start-up and clean-up. The error
 * list orders and merges its entries as they are added, so the tests read it back in iteration
 * order. The rest is process-wide state, which is why those tests set a known state before they
 * check anything.
 */
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderModule.h"
#include "Runtime/Shaders/ShaderTagRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Copies the messages in the list's own iteration order, so comparing the result checks sorting as
// well as content.
std::vector<std::string> Messages(const ShaderErrors& errors)
{
    std::vector<std::string> messages;
    for (const ShaderError& error : errors.GetEntries())
        messages.push_back(error.message);
    return messages;
}

TEST(ShaderErrorsTest, ErrorsComeBeforeWarningsThenByFileLinePlatformAndMessage)
{
    ShaderErrors errors;
    ShaderError inLongerFile;
    inLongerFile.message = "file ab";
    inLongerFile.file = "ab";
    ShaderError inPrefixFile = inLongerFile;
    inPrefixFile.file = "a";
    inPrefixFile.line = 50;
    inPrefixFile.message = "file a";
    // Added first but expected last, because severity outranks the other sort keys.
    errors.AddError("warning", 1, true);
    errors.AddError("line 9", 9, false);
    errors.AddError("line 2 z", 2, false);
    errors.AddError("line 2 a", 2, false);
    errors.Add(inLongerFile);
    errors.Add(inPrefixFile);

    EXPECT_EQ(Messages(errors),
              (std::vector<std::string>{"line 2 a", "line 2 z", "line 9", "file a", "file ab", "warning"}));
}

TEST(ShaderErrorsTest, AnEqualEntryIsAddedOnceAndTheFirstIsKept)
{
    ShaderErrors errors;
    errors.AddError("same", 3, false, true);
    // Differs from the first entry in the keep flag alone. That flag takes no part in the
    // comparison, so this one is dropped and the stored entry stays persistent.
    errors.AddError("same", 3, false, false);
    ASSERT_EQ(errors.GetEntries().size(), 1u);
    EXPECT_TRUE(errors.GetEntries().begin()->keep);
    EXPECT_EQ(errors.GetEntries().begin()->platform, -1);
}

TEST(ShaderErrorsTest, ClearingKeepsOnlyPersistentEntriesAndHasErrorsIgnoresWarnings)
{
    ShaderErrors errors;
    EXPECT_FALSE(errors.HasErrors());
    errors.AddError("a warning", 1, true);
    EXPECT_FALSE(errors.HasErrors());
    errors.AddError("an error", 2, false);
    errors.AddError("kept warning", 3, true, true);
    EXPECT_TRUE(errors.HasErrors());

    // Persistence decides, not severity: the plain error goes and the kept warning stays, after
    // which no errors are reported.
    errors.ClearNonPersistent();
    EXPECT_EQ(Messages(errors), (std::vector<std::string>{"kept warning"}));
    EXPECT_FALSE(errors.HasErrors());
}

TEST(ShaderParseStackTest, PushesAndPopsInStackOrder)
{
    int a = 0;
    int b = 0;
    // The stack is static, so entries left by earlier code would upset the sizes checked below.
    ShaderParseStack::Clear();
    ShaderParseStack::Push(&a);
    ShaderParseStack::Push(&b);
    EXPECT_EQ(ShaderParseStack::Size(), 2);
    EXPECT_EQ(ShaderParseStack::Top(), &b);
    EXPECT_EQ(ShaderParseStack::Pop(), &b);
    EXPECT_EQ(ShaderParseStack::Pop(), &a);
    EXPECT_EQ(ShaderParseStack::Size(), 0);
    ShaderParseStack::Push(&a);
    ShaderParseStack::Clear();
    EXPECT_EQ(ShaderParseStack::Size(), 0);
}

TEST(ShaderModuleTest, TheGlobalLodLimitStartsAtTheLargestIntAndTheNameCanBeCleared)
{
    Vellumor::ResetCurrentShaderName();
    InitGlobalMaximumLOD();
    EXPECT_EQ(GetGlobalMaximumLOD(), 2147483647);

    Vellumor::SetCurrentShaderName("Custom/Thing");
    EXPECT_EQ(Vellumor::GetCurrentShaderName(), "Custom/Thing");
    Vellumor::ResetCurrentShaderName();
    EXPECT_EQ(Vellumor::GetCurrentShaderName(), "");
}

TEST(ShaderModuleTest, StartUpRegistersTheBuiltinTagsAndCleanUpForgetsTheRest)
{
    Vellumor::InitializeModule();
    EXPECT_EQ(ShaderTagRegistry::GetTagName(ShaderTagRegistry::kShadowSupport), "SHADOWSUPPORT");
    // The ID is kept across the clean-up: after the restart it must resolve to the unknown-tag
    // text and not to the old name.
    const int32_t custom = ShaderTagRegistry::GetTagID("RenderType");
    Vellumor::CleanupModule();
    Vellumor::InitializeModule();
    EXPECT_EQ(ShaderTagRegistry::GetTagName(custom), "<unknown tag>");
}
}
