// The first start's language in the headless player: chosen once from the shell's preferred
// language over fresh preferences, the default for a language the game does not have, and kept
// on a later start whatever the device says then.

#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace first_language_run_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::ProgramRun;
using kestrum::test::TemporaryFolder;

// The game data and the folder are separate arguments because the preferences belong to the
// folder: two runs with the same data but different folders start from different saves, while two
// runs with the same folder share one. The language goes in as an environment assignment such as
// "KESTRUM_LANGUAGES=de ", whose trailing space keeps it apart from what follows.
ProgramRun RunWithDeviceLanguage(const TemporaryFolder& folder, const std::string& data, const char* language)
{
    return RunGame(folder, data, "refresh 20\nterminate\n", kVerboseRun,
                   std::string("KESTRUM_LANGUAGES=") + language + " ");
}

TEST(FirstLanguageRunTest, TheDeviceLanguageIsChosenOnceAndAnUnsupportedOneGivesTheDefault)
{
    TemporaryFolder german;
    const std::string data = BuildGame(german);
    const ProgramRun first = RunWithDeviceLanguage(german, data, "de");
    ASSERT_EQ(first.exitStatus, 0) << first.output;
    EXPECT_EQ(CountOccurrences(first.output, "Device language: GERMAN"), 1u) << first.output;
    EXPECT_EQ(CountOccurrences(first.output, "Language chosen: Deutsch"), 1u) << first.output;
    EXPECT_EQ(first.output.find("is not supported"), std::string::npos) << first.output;
    EXPECT_EQ(first.output.find("Exception"), std::string::npos) << first.output;
    // The searches below include the newline on both sides, so they match a whole line of the
    // save: "\nLanguage=Deutsch\n" is not satisfied by a longer key that ends in Language, nor by
    // a longer value.
    const std::string saved = SavedPreferences(german);
    EXPECT_NE(saved.find("\nLanguage=Deutsch\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\nlanguageChosen=\\#q1\n"), std::string::npos) << saved;

    // A second folder gives fresh preferences, while the data built for the first one is used
    // again.
    TemporaryFolder romanian;
    const ProgramRun unsupported = RunWithDeviceLanguage(romanian, data, "ro");
    ASSERT_EQ(unsupported.exitStatus, 0) << unsupported.output;
    EXPECT_EQ(CountOccurrences(unsupported.output, "Device language: ROMANIAN"), 1u) << unsupported.output;
    EXPECT_EQ(CountOccurrences(unsupported.output, "The device language is not supported"), 1u) << unsupported.output;
    EXPECT_EQ(CountOccurrences(unsupported.output, "Language chosen: English"), 1u) << unsupported.output;
    // The flag is also set when the default was taken, so falling back to English counts as the
    // one choice.
    EXPECT_NE(SavedPreferences(romanian).find("\nlanguageChosen=\\#q1\n"), std::string::npos)
        << SavedPreferences(romanian);

    // The flag is set: a later start on a device now set to French keeps the first choice.
    const ProgramRun later = RunWithDeviceLanguage(german, data, "fr");
    ASSERT_EQ(later.exitStatus, 0) << later.output;
    EXPECT_EQ(later.output.find("Language chosen: "), std::string::npos) << later.output;
    EXPECT_NE(SavedPreferences(german).find("\nLanguage=Deutsch\n"), std::string::npos) << SavedPreferences(german);
}

TEST(FirstLanguageRunTest, AChoiceRememberedUnderTheEarlierFlagIsKeptAndTheFlagTakenOver)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    // This run writes a real save with the current flag, which is then rewritten below.
    ASSERT_EQ(RunWithDeviceLanguage(folder, data, "de").exitStatus, 0);
    // The save of an earlier version: its choice made under the flag it kept then.
    std::string saved = SavedPreferences(folder);
    const std::string flag = "\nlanguageChosen=\\#q1\n";
    const size_t at = saved.find(flag);
    ASSERT_NE(at, std::string::npos) << saved;
    // The replacement carries its own newlines at both ends, so the lines before and after the
    // flag stay intact.
    saved.replace(at, flag.size(), "\nlanguageSettingsChoiceMade=\\#q1\n");
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // next run starts the player on the file.
    std::ofstream(folder.Path() + "/config/com.kestrum.player/UserDefaults.txt", std::ios::trunc) << saved;

    const ProgramRun later = RunWithDeviceLanguage(folder, data, "fr");
    ASSERT_EQ(later.exitStatus, 0) << later.output;
    EXPECT_EQ(CountOccurrences(later.output, "The language chosen under the earlier flag is kept"), 1u) << later.output;
    EXPECT_EQ(later.output.find("Language chosen: "), std::string::npos) << later.output;
    saved = SavedPreferences(folder);
    EXPECT_NE(saved.find("\nLanguage=Deutsch\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find(flag), std::string::npos) << saved;
    EXPECT_EQ(saved.find("languageSettingsChoiceMade"), std::string::npos) << "read once: " << saved;

    // The second run has replaced the earlier flag, so a third has nothing to take over and must
    // not print the message again. French differs from the saved Deutsch, so a fresh choice would
    // show.
    const ProgramRun third = RunWithDeviceLanguage(folder, data, "fr");
    EXPECT_EQ(third.output.find("earlier flag"), std::string::npos) << third.output;
    EXPECT_EQ(third.output.find("Language chosen: "), std::string::npos) << third.output;
}
}
