// What the user-defaults store does with a file it cannot trust: a damaged file is read as far as
// it can be, each damaged line is logged, and the file is kept aside before it is written over; a
// file that cannot be read, or a path that holds no regular file, is never taken as empty or
// written over.

#include "Classes/Kestrum/UserDefaults.h"
#include "Classes/Kestrum/UserDefaultsFile.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Tests/Support/LogEntryRecorder.h"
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
        {"an older file cut inside a value", "name=tap\ncoins=\\#q1234", {2}, -1, "tap"},
        {"an end line that does not match", "\\#format 2\ncoins=\\#q7\n\\#end 5\n", {3}, 7, "<none>"},
        {"lines after the end line", "\\#format 2\ncoins=\\#q7\n\\#end 1\nname=tap\n", {4}, 7, "tap"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ReloadUserDefaults());
        WriteBytes(path, c.bytes);
        unlink(DamagedUserDefaultsCopyPath(path).c_str());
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
        EXPECT_FALSE(Exists(DamagedUserDefaultsCopyPath(path)));
        ASSERT_TRUE(SetUserDefault("added", UserDefaultValue::Integer('q', 1)));
        LogEntryRecorder log;
        ASSERT_TRUE(SynchronizeUserDefaults());
        EXPECT_EQ(ReadBytes(DamagedUserDefaultsCopyPath(path)), c.bytes);
        ASSERT_EQ(log.Count(), 1);
        EXPECT_THAT(log.Entries()[0].message, HasSubstr(DamagedUserDefaultsCopyPath(path)));

        // The new file is whole and holds what could be read; later writes keep the copy.
        const UserDefaultsFileContents written = ReadUserDefaultsFile(path);
        EXPECT_EQ(written.state, UserDefaultsFileState::kRead);
        EXPECT_EQ(written.entries.count("added"), 1u);
        EXPECT_EQ(written.entries.count("coins"), c.coins >= 0 ? 1u : 0u);
        ASSERT_TRUE(SetUserDefault("added", UserDefaultValue::Integer('q', 2)));
        ASSERT_TRUE(SynchronizeUserDefaults());
        EXPECT_EQ(ReadBytes(DamagedUserDefaultsCopyPath(path)), c.bytes);
    }
}

TEST_F(UserDefaultsDamageTest, OlderFilesReadWithoutComplaintAndTheFramingLinesAreSkippedByOlderReaders)
{
    WriteBytes(path, "coins=\\#q5\nname=tap\n");
    LogEntryRecorder log;
    EXPECT_EQ(IntegerOf("coins"), 5);
    EXPECT_EQ(TextOf("name"), "tap");
    ASSERT_TRUE(SetUserDefault("added", UserDefaultValue::Text("a=b")));
    ASSERT_TRUE(SynchronizeUserDefaults());
    EXPECT_EQ(log.Count(), 0);
    EXPECT_FALSE(Exists(DamagedUserDefaultsCopyPath(path)));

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
        EXPECT_FALSE(SetUserDefault("coins", UserDefaultValue::Integer('q', 6)));
        EXPECT_FALSE(RemoveAllUserDefaults());
        EXPECT_FALSE(SynchronizeUserDefaults()) << "a store that cannot be read is never reported durable";
        alarm(0);
        ASSERT_EQ(log.Count(), 1) << "told once";
        EXPECT_NE(log.Entries()[0].mode & kLogModeError, 0);
        EXPECT_THAT(log.Entries()[0].message, HasSubstr(path));
        EXPECT_THAT(log.Entries()[0].message, HasSubstr(c.problem));
        struct stat after;
        ASSERT_EQ(lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT) << "left as it is";
        EXPECT_EQ(ReadBytes(elsewhere), "coins=\\#q5\n");

        // Once the path is cleared the store works again.
        ASSERT_EQ(remove(path.c_str()), 0);
        EXPECT_TRUE(SetUserDefault("coins", UserDefaultValue::Integer('q', 6)));
        EXPECT_TRUE(SynchronizeUserDefaults());
        EXPECT_EQ(ReadUserDefaultsFile(path).entries.at("coins").value.integer, 6);
        ASSERT_EQ(remove(path.c_str()), 0);
    }
}

TEST_F(UserDefaultsDamageTest, AFileWithoutReadPermissionIsNeverTakenAsEmptyOrWrittenOver)
{
    const std::string stored = "\\#format 2\ncoins=\\#q900\n\\#end 1\n";
    WriteBytes(path, stored);
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    // The superuser reads any file: the reader runs as an unprivileged user in a child.
    ASSERT_EQ(chmod(folder.Path().c_str(), 0777), 0);
    ASSERT_EQ(chmod(bundleFolder.c_str(), 0777), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(10);
        LogEntryRecorder log;
        if (IntegerOf("coins") != -1)
            _exit(11);
        if (SetUserDefault("coins", UserDefaultValue::Integer('q', 1)) || SynchronizeUserDefaults())
            _exit(12);
        if (log.Count() != 1 || log.Entries()[0].message.find(path) == std::string::npos ||
            log.Entries()[0].message.find("cannot be opened") == std::string::npos)
            _exit(13);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no unprivileged user, 11: taken as empty, 12: a write reported done, "
                                         "13: not told with the path";
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(ReadBytes(path), stored);
}

TEST_F(UserDefaultsDamageTest, ASecondProcessOnTheSameStoreIsToldOnceAndBothGoOn)
{
    // A writer killed before its rename left its temporary file.
    const std::string abandoned = path + ".tmp-99999-0";
    WriteBytes(abandoned, "half");
    // Another instance holds the store's lock.
    const int other = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    LogEntryRecorder log;
    ASSERT_TRUE(SetUserDefault("coins", UserDefaultValue::Integer('q', 1)));
    ASSERT_TRUE(SynchronizeUserDefaults());
    ASSERT_TRUE(SetUserDefault("coins", UserDefaultValue::Integer('q', 2)));
    ASSERT_TRUE(SynchronizeUserDefaults());
    close(other);
    ASSERT_EQ(log.Count(), 1);
    EXPECT_NE(log.Entries()[0].mode & kLogModeWarning, 0);
    EXPECT_THAT(log.Entries()[0].message, HasSubstr(path));
    EXPECT_EQ(ReadUserDefaultsFile(path).entries.at("coins").value.integer, 2);
    EXPECT_TRUE(Exists(abandoned)) << "it may be another instance's";

    // Without another instance nothing is said.
    ASSERT_TRUE(ReloadUserDefaults());
    LogEntryRecorder quiet;
    ASSERT_TRUE(SetUserDefault("coins", UserDefaultValue::Integer('q', 3)));
    ASSERT_TRUE(SynchronizeUserDefaults());
    EXPECT_EQ(quiet.Count(), 0);
    EXPECT_FALSE(Exists(abandoned)) << "the only instance clears what killed writers left";
}
}
