/*
 * Feeds made-up argument lists to the command-line parser and checks the global state it leaves:
 * options, their values, the mode flags and the stack trace setting. That state belongs to the
 * process, so the fixture parses an empty list after each test and puts the stack trace type back.
 * Queries name an option without its dash.
 */
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Utilities/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class CommandLineTest : public ::testing::Test
{
protected:
    void Parse(std::vector<const char*> arguments)
    {
        // Kept in the fixture so that the pointer array handed to the parser stays valid after
        // this method returns.
        m_Arguments = std::move(arguments);
        ParseCommandLine(static_cast<int>(m_Arguments.size()), m_Arguments.data());
    }
    void TearDown() override
    {
        ParseCommandLine(0, nullptr);
        SetStackTraceLogType(kStackTraceLogScriptOnly);
    }

private:
    std::vector<const char*> m_Arguments;
};

TEST_F(CommandLineTest, OptionsIgnoreAsciiCase)
{
    Parse({"player", "-BatchMode", "--automated"});
    EXPECT_TRUE(HasCommandLineOption("batchmode"));
    // Only a single dash marks an option, so "--automated" does not count as "automated". Names
    // also match whole, so "batch" does not find "batchmode".
    EXPECT_FALSE(HasCommandLineOption("automated"));
    EXPECT_FALSE(HasCommandLineOption("batch"));
    EXPECT_TRUE(HasCommandLineOption("player") == false);
}

TEST_F(CommandLineTest, CoreFlags)
{
    const struct
    {
        std::vector<const char*> arguments;
        bool batchMode;
        // Either -batchmode or -automated ends the interactive session, but only the first sets
        // batch mode. -runnativetests alone leaves the session interactive.
        bool interactive;
        bool nativeTests;
    } rows[] = {
        {{"p"}, false, true, false},
        {{"p", "-BatchMode"}, true, false, false},
        {{"p", "--batchmode"}, false, true, false},
        {{"p", "-AUTOMATED"}, false, false, false},
        {{"p", "-runnativetests", "-batchmode"}, true, false, true},
        // Argument 0 counts too.
        {{"-runNativeTests"}, false, true, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.arguments.back());
        Parse(row.arguments);
        EXPECT_EQ(IsBatchMode(), row.batchMode);
        EXPECT_EQ(IsInteractiveSession(), row.interactive);
        EXPECT_EQ(IsNativeTestRun(), row.nativeTests);
    }
}

TEST_F(CommandLineTest, ValuesRunToTheNextOption)
{
    Parse({"prog", "-a", "1", "2", "-b", "3", "-a", "9"});
    // The values stop at "-b", and of the two "-a" options the first wins: the later 9 is not
    // added.
    EXPECT_EQ(GetCommandLineValues("a"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(GetFirstCommandLineValue("b"), "3");
    EXPECT_TRUE(GetCommandLineValues("c").empty());
    EXPECT_EQ(GetFirstCommandLineValue("c"), "");
    Parse({"prog", "-a", "-b"});
    EXPECT_TRUE(GetCommandLineValues("a").empty());
    // An option without values and an absent option give the same empty text here;
    // HasCommandLineOption is the way to tell them apart.
    EXPECT_EQ(GetFirstCommandLineValue("a"), "");
    EXPECT_EQ(GetFirstCommandLineValue("b"), "");
}

TEST_F(CommandLineTest, StackTraceLogType)
{
    const struct
    {
        std::vector<const char*> arguments;
        // The option's name ignores case but its value does not: "Full" is taken, while "full"
        // leaves the type at script only.
        StackTraceLogType expected;
    } rows[] = {
        {{"p", "-stackTraceLogType", "Full"}, kStackTraceLogFull},
        {{"p", "-stacktracelogtype", "None"}, kStackTraceLogNone},
        {{"p", "-stackTraceLogType", "full"}, kStackTraceLogScriptOnly},
        {{"p", "-stackTraceLogType", "-batchmode"}, kStackTraceLogScriptOnly},
        {{"p"}, kStackTraceLogScriptOnly},
    };
    for (const auto& row : rows)
    {
        // Reset for each row, so a type set by an earlier row cannot pass for this row's result.
        SetStackTraceLogType(kStackTraceLogScriptOnly);
        Parse(row.arguments);
        EXPECT_EQ(GetStackTraceLogType(), row.expected);
    }
}
}
