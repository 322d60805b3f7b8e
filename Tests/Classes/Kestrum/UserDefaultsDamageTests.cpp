// What the user-defaults store does with a file it cannot trust: a damaged file (an empty one and
// one without its format line among them) is read as far as it can be, each damaged line is
// logged, and each damaged file is kept aside as a copy of its own before it is written over; a
// file that cannot be read, a path that holds no regular file, a folder that cannot be written to
// or a store another process holds is never taken as empty or written over: the store says so
// once and plays on in memory. A write that fails says why, once, and once more when writing
// works again.

#include "Classes/Kestrum/UserDefaults.h"
#include "Classes/Kestrum/UserDefaultsFile.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ScopedFileSizeLimit.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using kestrum::test::LogEntryRecorder;
using kestrum::test::ScopedEnvironment;
using kestrum::test::TemporaryFolder;
using ::testing::HasSubstr;

std::string ReadBytes(const std::string& path)
{
    std::stringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool Exists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

class UserDefaultsDamageTest : public ::testing::Test
{
protected:
    TemporaryFolder folder;
    ScopedEnvironment config{"XDG_CONFIG_HOME", folder.Path().c_str()};
    ScopedEnvironment bundle{"KESTRUM_BUNDLE_IDENTIFIER", "com.example.damage"};
    std::string bundleFolder = folder.Path() + "/com.example.damage";
    std::string path = bundleFolder + "/UserDefaults.txt";

    void SetUp() override
    {
        ASSERT_TRUE(ReloadUserDefaults());
        ASSERT_EQ(mkdir(bundleFolder.c_str(), 0700), 0);
        ASSERT_EQ(GetUserDefaultsPath(), path);
    }
    void TearDown() override { ASSERT_TRUE(ReloadUserDefaults()); }

    static int64_t IntegerOf(const std::string& key)
    {
        UserDefaultValue value;
        return FindUserDefault(key, value) && value.IsInteger() ? value.integer : -1;
    }
    static std::string TextOf(const std::string& key)
    {
        UserDefaultValue value;
        return FindUserDefault(key, value) && value.kind == UserDefaultValue::Kind::kText ? value.text : "<none>";
    }
};

TEST_F(UserDefaultsDamageTest, ADamagedFileIsReadAsFarAsItCanBeEachDamagedLineIsLoggedAndTheFileIsKeptAside)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        // The damaged lines, as their numbers.
        std::vector<int> lines;
        int64_t coins;
        std::string storedName;
    };
    const Case cases[] = {
        {"garbage lines", "\\#format 2\nname=tap\n\x01\x02 garbage\n\ncoins=\\#q42\n\\#end 2\n", {3, 4}, 42, "tap"},
        {"cut inside an integer", "\\#format 2\nname=tap\ncoins=\\#q1234", {3, 4}, -1, "tap"},
        {"cut inside a float", "\\#format 2\nname=tap\nvolume=\\#f0.7", {3, 4}, -1, "tap"},
        {"cut inside a text", "\\#format 2\ncoins=\\#q7\nname=ta", {3, 4}, 7, "<none>"},
        {"cut inside a key", "\\#format 2\ncoins=\\#q7\nna", {3, 4}, 7, "<none>"},
        {"cut after a whole line", "\\#format 2\ncoins=\\#q7\nname=tap\n", {4}, 7, "tap"},
        {"an older file cut inside a value", "name=tap\ncoins=\\#q1234", {1, 2}, -1, "tap"},
        {"an end line that does not match", "\\#format 2\ncoins=\\#q7\n\\#end 5\n", {3}, 7, "<none>"},
        {"lines after the end line", "\\#format 2\ncoins=\\#q7\n\\#end 1\nname=tap\n", {4}, 7, "tap"},
        {"an empty file", "", {1}, -1, "<none>"},
        {"no format line", "coins=\\#q7\nname=tap\n", {1}, 7, "tap"},
        {"a damaged format line", "\\#formaT 2\ncoins=\\#q7\n\\#end 1\n", {1}, 7, "<none>"},
        {"a line feed turned into a control character",
         "\\#format 2\nname=tap\x1b"
         "coins=\\#q7\nlevel=\\#q3\n\\#end 3\n",
         {4},
         -1,
         "tap\x1b"
         "coins=#q7"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ReloadUserDefaults());
        WriteBytes(path, c.bytes);
        for (const std::string& copy : DamagedUserDefaultsCopies(path))
            unlink(copy.c_str());
        {
            LogEntryRecorder log;
            EXPECT_EQ(IntegerOf("coins"), c.coins);
            EXPECT_EQ(TextOf("name"), c.storedName);
            const std::vector<LogEntryRecorder::Entry> entries = log.Entries();
            ASSERT_EQ(entries.size(), c.lines.size());
            for (size_t i = 0; i < entries.size(); ++i)
            {
                EXPECT_NE(entries[i].mode & kLogModeError, 0);
                EXPECT_THAT(entries[i].message, HasSubstr("Line " + std::to_string(c.lines[i]) + " "));
                EXPECT_THAT(entries[i].message, HasSubstr(path));
            }
        }
        // Nothing replaces the damaged file before its copy is kept.
        EXPECT_TRUE(DamagedUserDefaultsCopies(path).empty());
        ASSERT_TRUE(SetUserDefault("added", UserDefaultValue::Integer('q', 1)));
        LogEntryRecorder log;
        ASSERT_TRUE(SynchronizeUserDefaults());
        std::vector<std::string> copies = DamagedUserDefaultsCopies(path);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(copies[0], path + ".damaged-1");
        EXPECT_EQ(ReadBytes(copies[0]), c.bytes);
        ASSERT_EQ(log.Count(), 1);
        EXPECT_THAT(log.Entries()[0].message, HasSubstr(copies[0]));

        // The new file is whole and holds what could be read; later writes keep the copy.
        const UserDefaultsFileContents written = ReadUserDefaultsFile(path);
        EXPECT_EQ(written.state, UserDefaultsFileState::kRead);
        EXPECT_EQ(written.entries.count("added"), 1u);
        EXPECT_EQ(written.entries.count("coins"), c.coins >= 0 ? 1u : 0u);
        ASSERT_TRUE(SetUserDefault("added", UserDefaultValue::Integer('q', 2)));
        ASSERT_TRUE(SynchronizeUserDefaults());
        EXPECT_EQ(DamagedUserDefaultsCopies(path), copies);
    }
}

TEST_F(UserDefaultsDamageTest, EveryDamagedStartKeepsACopyOfItsOwnAndTheOldestGoPastAFew)
{
    const int starts = kKeptDamagedUserDefaultsCopies + 2;
    for (int start = 1; start <= starts; ++start)
    {
        SCOPED_TRACE(start);
        ASSERT_TRUE(ReloadUserDefaults());
        WriteBytes(path, "\\#format 2\ncoins=\\#q" + std::to_string(start) + "\n");
        EXPECT_EQ(IntegerOf("coins"), start);
        ASSERT_TRUE(SetUserDefault("added", UserDefaultValue::Integer('q', start)));
        ASSERT_TRUE(SynchronizeUserDefaults());
    }
    const std::vector<std::string> copies = DamagedUserDefaultsCopies(path);
    ASSERT_EQ(copies.size(), static_cast<size_t>(kKeptDamagedUserDefaultsCopies));
    for (size_t i = 0; i < copies.size(); ++i)
    {
        const int start = starts - kKeptDamagedUserDefaultsCopies + 1 + static_cast<int>(i);
        EXPECT_EQ(copies[i], path + ".damaged-" + std::to_string(start));
        EXPECT_EQ(ReadBytes(copies[i]), "\\#format 2\ncoins=\\#q" + std::to_string(start) + "\n");
    }
}

TEST_F(UserDefaultsDamageTest, AFileWithoutItsFormatLineIsReadInFullAndTheFramingLinesAreSkippedByOlderReaders)
{
    WriteBytes(path, "coins=\\#q5\nname=tap\n");
    LogEntryRecorder log;
    EXPECT_EQ(IntegerOf("coins"), 5);
    EXPECT_EQ(TextOf("name"), "tap");
    ASSERT_EQ(log.Count(), 1) << "reported once, as line 1";
    ASSERT_TRUE(SetUserDefault("added", UserDefaultValue::Text("a=b")));
    ASSERT_TRUE(SynchronizeUserDefaults());
    ASSERT_EQ(DamagedUserDefaultsCopies(path).size(), 1u);
    EXPECT_EQ(ReadBytes(DamagedUserDefaultsCopies(path)[0]), "coins=\\#q5\nname=tap\n");

    // An older reader takes only lines with an "=" that is not escaped: the framing lines have none.
    std::istringstream lines(ReadBytes(path));
    std::string line;
    std::vector<std::string> framing;
    while (std::getline(lines, line))
    {
        if (line.find('=') == std::string::npos)
            framing.push_back(line);
    }
    EXPECT_THAT(framing, ::testing::ElementsAre("\\#format 2", "\\#end 3"));
    EXPECT_EQ(ReadUserDefaultsFile(path).state, UserDefaultsFileState::kRead);
}

TEST_F(UserDefaultsDamageTest, APathThatHoldsNoRegularFileIsRefusedWithoutBlockingAndLeftAsItIs)
{
    const std::string elsewhere = folder.Path() + "/elsewhere.txt";
    struct Case
    {
        const char* name;
        std::function<void()> make;
        const char* problem;
    };
    const Case cases[] = {
        {"a directory", [&] { ASSERT_EQ(mkdir(path.c_str(), 0700), 0); }, "a directory"},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, "a FIFO"},
        {"a link to a file", [&] { ASSERT_EQ(symlink(elsewhere.c_str(), path.c_str()), 0); }, "symbolic link"},
        {"a dangling link", [&] { ASSERT_EQ(symlink((elsewhere + ".gone").c_str(), path.c_str()), 0); },
         "symbolic link"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ReloadUserDefaults());
        WriteBytes(elsewhere, "coins=\\#q5\n");
        c.make();
        struct stat before;
        ASSERT_EQ(lstat(path.c_str(), &before), 0);
        // A read that blocked would end the test here rather than hang it.
        alarm(60);
        LogEntryRecorder log;
        EXPECT_EQ(IntegerOf("coins"), -1);
        // The game plays on in memory.
        EXPECT_TRUE(SetUserDefault("coins", UserDefaultValue::Integer('q', 6)));
        EXPECT_EQ(IntegerOf("coins"), 6);
        EXPECT_FALSE(SynchronizeUserDefaults()) << "a store that cannot be read is never reported durable";
        EXPECT_TRUE(RemoveAllUserDefaults());
        EXPECT_FALSE(SynchronizeUserDefaults());
        alarm(0);
        ASSERT_EQ(log.Count(), 1) << "told once";
        EXPECT_NE(log.Entries()[0].mode & kLogModeError, 0);
        EXPECT_THAT(log.Entries()[0].message, HasSubstr(path));
        EXPECT_THAT(log.Entries()[0].message, HasSubstr(c.problem));
        EXPECT_THAT(log.Entries()[0].message, HasSubstr("progress will not be kept"));
        struct stat after;
        ASSERT_EQ(lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT) << "left as it is";
        EXPECT_EQ(ReadBytes(elsewhere), "coins=\\#q5\n");

        // Once the path is cleared the next start works again.
        ASSERT_TRUE(ReloadUserDefaults());
        ASSERT_EQ(remove(path.c_str()), 0);
        EXPECT_TRUE(SetUserDefault("coins", UserDefaultValue::Integer('q', 6)));
        EXPECT_TRUE(SynchronizeUserDefaults());
        EXPECT_EQ(ReadUserDefaultsFile(path).entries.at("coins").value.integer, 6);
        ASSERT_EQ(remove(path.c_str()), 0);
    }
}

TEST_F(UserDefaultsDamageTest, AFileWithoutReadPermissionOrAFolderWithoutWritePermissionIsNeverWrittenOver)
{
    const std::string stored = "\\#format 2\ncoins=\\#q900\n\\#end 1\n";
    struct Case
    {
        const char* name;
        mode_t fileMode;
        mode_t folderMode;
        const char* problem;
    };
    const Case cases[] = {
        {"a file of mode 000", 0, 0777, "cannot be opened"},
        {"a folder that cannot be written to", 0644, 0555, "cannot be written to"},
    };
    // The superuser reads and writes any file: the store runs as an unprivileged user in a child. The
    // child is a fresh run of this program, not a bare fork: a fork of a process whose other threads
    // hold locks can hang at its first allocation.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_EQ(chmod(folder.Path().c_str(), 0777), 0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteBytes(path, stored);
        ASSERT_EQ(chmod(path.c_str(), c.fileMode), 0);
        ASSERT_EQ(chmod(bundleFolder.c_str(), c.folderMode), 0);
        const auto playAsAnotherUser = [&] {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                _exit(10);
            LogEntryRecorder log;
            const int64_t coins = IntegerOf("coins");
            if (!SetUserDefault("coins", UserDefaultValue::Integer('q', 1)) || IntegerOf("coins") != 1)
                _exit(11);
            struct stat before = {};
            const bool seen = stat(path.c_str(), &before) == 0;
            if (SynchronizeUserDefaults())
                _exit(12);
            // The child's file is its own: it checks that the file is the one it was, untouched.
            struct stat after = {};
            if (!seen || stat(path.c_str(), &after) != 0 || after.st_ino != before.st_ino ||
                after.st_size != before.st_size || after.st_mtim.tv_nsec != before.st_mtim.tv_nsec ||
                after.st_mtim.tv_sec != before.st_mtim.tv_sec || (c.fileMode != 0 && ReadBytes(path) != stored))
                _exit(16);
            if (log.Count() != 1 || log.Entries()[0].message.find(bundleFolder) == std::string::npos)
                _exit(13);
            if (log.Entries()[0].message.find(c.problem) == std::string::npos ||
                log.Entries()[0].message.find("progress will not be kept") == std::string::npos)
                _exit(14);
            // A folder that cannot be written to still lets the file be read.
            _exit(coins == (c.fileMode == 0 ? -1 : 900) ? 0 : 15);
        };
        EXPECT_EXIT(playAsAnotherUser(), ::testing::ExitedWithCode(0), "")
            << "10: no unprivileged user, 11: not played on in memory, 12: a write reported done, 13: not told "
               "once with the path, 14: not told why or that progress is not kept, 15: the file read wrong, 16: "
               "the file written over";
        ASSERT_EQ(chmod(bundleFolder.c_str(), 0700), 0);
        ASSERT_EQ(chmod(path.c_str(), 0600), 0);
        EXPECT_EQ(ReadBytes(path), stored);
    }
}

TEST_F(UserDefaultsDamageTest, AFailingWriteSaysWhyOnceAndOnceMoreWhenWritingWorksAgain)
{
    ASSERT_TRUE(SetUserDefault("coins", UserDefaultValue::Integer('q', 1)));
    {
        LogEntryRecorder failing;
        {
            // The new file cannot be written in full, as on a full disk.
            const kestrum::test::ScopedFileSizeLimit limit(8);
            for (int attempt = 0; attempt < 3; ++attempt)
            {
                ASSERT_TRUE(SetUserDefault("coins", UserDefaultValue::Integer('q', 2 + attempt)));
                EXPECT_FALSE(SynchronizeUserDefaults());
            }
        }
        ASSERT_EQ(failing.Count(), 1) << "said once";
        EXPECT_NE(failing.Entries()[0].mode & kLogModeError, 0);
        EXPECT_THAT(failing.Entries()[0].message, HasSubstr(path));
        EXPECT_THAT(failing.Entries()[0].message, HasSubstr(strerror(EFBIG)));
    }
    LogEntryRecorder recovered;
    EXPECT_TRUE(SynchronizeUserDefaults());
    EXPECT_TRUE(SynchronizeUserDefaults());
    ASSERT_EQ(recovered.Count(), 1) << "said once that writing works again";
    EXPECT_EQ(recovered.Entries()[0].mode & kLogModeError, 0);
    EXPECT_THAT(recovered.Entries()[0].message, HasSubstr("again"));
    EXPECT_EQ(ReadUserDefaultsFile(path).entries.at("coins").value.integer, 4);
}

TEST_F(UserDefaultsDamageTest, AStoreAnotherProcessHoldsIsNeitherReadNorWritten)
{
    // A writer killed before its rename left its temporary file.
    const std::string abandoned = path + ".tmp-99999-0";
    WriteBytes(abandoned, "half");
    const std::string stored = "\\#format 2\ncoins=\\#q900\n\\#end 1\n";
    WriteBytes(path, stored);
    // Another instance holds the store's lock.
    const int other = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    {
        LogEntryRecorder quiet;
        EXPECT_FALSE(ClaimUserDefaults()) << "a second player is refused";
        EXPECT_EQ(quiet.Count(), 0) << "the refused caller says so itself";
    }
    ASSERT_TRUE(ReloadUserDefaults());
    LogEntryRecorder log;
    EXPECT_EQ(IntegerOf("coins"), -1) << "nothing is read";
    ASSERT_TRUE(SetUserDefault("coins", UserDefaultValue::Integer('q', 1)));
    EXPECT_FALSE(SynchronizeUserDefaults());
    ASSERT_EQ(log.Count(), 1);
    EXPECT_THAT(log.Entries()[0].message, HasSubstr(path));
    EXPECT_THAT(log.Entries()[0].message, HasSubstr("another process"));
    EXPECT_EQ(ReadBytes(path), stored) << "nothing is written";
    EXPECT_TRUE(Exists(abandoned)) << "it may be another instance's";
    close(other);

    // Without another instance the store is this one's, and it clears what killed writers left.
    ASSERT_TRUE(ReloadUserDefaults());
    LogEntryRecorder quiet;
    EXPECT_TRUE(ClaimUserDefaults());
    EXPECT_EQ(IntegerOf("coins"), 900);
    ASSERT_TRUE(SetUserDefault("coins", UserDefaultValue::Integer('q', 3)));
    ASSERT_TRUE(SynchronizeUserDefaults());
    EXPECT_EQ(quiet.Count(), 0);
    EXPECT_FALSE(Exists(abandoned));
}
}
