/*
 * Checks the log of finished transactions that is kept on disk, where each record is a directory
 * named by a hash of the transaction id. The fixture opens a log over a temporary folder, and
 * opening another one over that folder plays a restart. The tests look at the folder itself as
 * well as at the log's answers, and make sure that log entries do not give away a full id.
 */
#include "Game/Model/Purchasing/Core/PurchaseTransactionLog.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/PurchaseListenerRecorder.h"
#include "Tests/Support/ScriptApiTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <sys/stat.h>

namespace PurchaseTransactionLogTests
{
using kestrum::test::PurchaseLogRecorder;

class PurchaseTransactionLogTest : public kestrum::test::ScriptMathTest
{
protected:
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        m_Log = Open();
    }

    PurchaseTransactionLog* Open()
    {
        return PurchaseTransactionLog::New(PurchaseLogRecorder::NewLogger(&m_Entries),
                                           corvane::String::New(m_Folder.Path().c_str()));
    }

    // Names that start with a dot are left out, which drops the "." and ".." entries. A folder
    // that cannot be opened gives -1, so it is not mistaken for an empty one.
    int EntriesIn(const std::string& folder)
    {
        DIR* directory = opendir(folder.c_str());
        if (directory == nullptr)
            return -1;
        int count = 0;
        while (dirent* entry = readdir(directory))
            count += entry->d_name[0] != '.';
        closedir(directory);
        return count;
    }

    kestrum::test::TemporaryFolder m_Folder;
    PurchaseLogRecorder* m_Entries = nullptr;
    PurchaseTransactionLog* m_Log = nullptr;
};

TEST_F(PurchaseTransactionLogTest, RecordNamesFollowTheHashOfTheUtf16Units)
{
    struct Case
    {
        const char16_t* id;
        const char* name;
    };
    // The hash runs over UTF-16 units, so the emoji counts as two units, its surrogate pair. These
    // names are paths on disk: if the hash changed, existing records would no longer be found.
    const Case cases[] = {
        {u"", "67abaaaaaaaaaa2a"},
        {u"a", "b8138fe3388ee3b8"},
        {u"abcdefghijklmnopqrstuvwxyz0123456789ABCD", "631c8070d380b333"},
        {u"\U0001F600", "24620605f712dacb"},
        {u"T1", "5a1125f712da4b68"},
    };
    for (const Case& entry : cases)
    {
        corvane::String* id = corvane::String::NewUtf16(entry.id, std::char_traits<char16_t>::length(entry.id));
        EXPECT_EQ(PurchaseTransactionLog::HashName(id), entry.name) << id->ToUtf8();
    }
    EXPECT_EQ(m_Log->RecordPath(corvane::String::New("T1"))->ToUtf8(),
              m_Folder.Path() + "/Purchasing/Transactions/5a1125f712da4b68");
}

TEST_F(PurchaseTransactionLogTest, ARecordSurvivesARestartAndRecordingTwiceKeepsOneDirectory)
{
    corvane::String* id = corvane::String::New("1000000123456789");
    EXPECT_FALSE(m_Log->HasRecordOf(id));
    m_Log->Record(id);
    m_Log->Record(id);
    EXPECT_TRUE(Open()->HasRecordOf(id)) << "a new log over the same folder";
    // The second Record leads to the same name, so no second directory appears.
    EXPECT_EQ(EntriesIn(m_Log->get_Directory()->ToUtf8()), 1);
    EXPECT_TRUE(m_Entries->Take().empty()) << "no error either time";
}

TEST_F(PurchaseTransactionLogTest, NullAndEmptyIdsRecordNothing)
{
    for (corvane::String* id : {static_cast<corvane::String*>(nullptr), corvane::String::New("")})
    {
        m_Log->Record(id);
        EXPECT_FALSE(m_Log->HasRecordOf(id));
    }
    // Zero and not -1: the temporary folder exists and has nothing in it.
    EXPECT_EQ(EntriesIn(m_Folder.Path()), 0) << "not even the log folder is made";
}

TEST_F(PurchaseTransactionLogTest, APlainFileIsNoRecordAndAFailedRecordIsLoggedWithoutTheId)
{
    corvane::String* id = corvane::String::New("secret-7");
    // mkdir makes one level at a time, so the parent comes first.
    ASSERT_EQ(mkdir((m_Folder.Path() + "/Purchasing").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(m_Log->get_Directory()->ToUtf8().c_str(), 0755), 0);
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // next check.
    std::ofstream(m_Log->RecordPath(id)->ToUtf8()) << "in the way";
    // Something at the record's path is not enough; it has to be a directory.
    EXPECT_FALSE(m_Log->HasRecordOf(id));
    m_Log->Record(id);
    EXPECT_FALSE(m_Log->HasRecordOf(id));
    const std::vector<std::string> entries = m_Entries->Take();
    ASSERT_EQ(entries.size(), 1u);
    // Just the start is compared, because the reason after it comes from the failure.
    EXPECT_EQ(entries[0].rfind("0|Could not record a transaction: ", 0), 0u) << entries[0];
    EXPECT_EQ(entries[0].find("secret-7"), std::string::npos);
}

TEST_F(PurchaseTransactionLogTest, LogsShowOnlyTheEndOfAnId)
{
    // The last four characters are shown; a shorter id such as T1 appears whole after the dots.
    EXPECT_EQ(PurchaseTransactionLog::ShortForm(corvane::String::New("1000000123456789")), "...6789");
    EXPECT_EQ(PurchaseTransactionLog::ShortForm(corvane::String::New("T1")), "...T1");
    EXPECT_EQ(PurchaseTransactionLog::ShortForm(nullptr), "(none)");
}
}
