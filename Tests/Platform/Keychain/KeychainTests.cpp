#include "Platform/Keychain/Keychain.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>

using keychain::Keychain;
using keychain::KeychainFaults;
using keychain::KeychainItem;
using keychain::KeychainStatus;

namespace
{
class KeychainTest : public ::testing::Test
{
protected:
    void TearDown() override { Keychain::SetFaults({}); }

    static KeychainItem Item(const std::string& generic, const std::string& account, const std::string& data = "")
    {
        KeychainItem item;
        item.generic = generic;
        item.account = account;
        item.valueData = data;
        return item;
    }
    static std::string FileText(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    static unsigned Mode(const std::string& path)
    {
        struct stat info
        {
        };
        return stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
    }

    kestrum::test::TemporaryFolder m_Home;
    kestrum::test::ScopedEnvironment m_NoIsolation{Keychain::kIsolatedHomeVariable, nullptr};
    kestrum::test::ScopedEnvironment m_DataHome{"XDG_DATA_HOME", (m_Home.Path() + "/data").c_str()};
};

TEST_F(KeychainTest, ItemsLiveSealedInPrivateFilesUnderTheDataHome)
{
    EXPECT_EQ(Keychain::Folder(), m_Home.Path() + "/data/kestrum-keychain");
    ASSERT_EQ(Keychain::Add(Item("quenmarid", "ACCOUNT-TEXT-1", "value-bytes")), KeychainStatus::kSuccess);

    KeychainItem found;
    ASSERT_EQ(Keychain::Find("quenmarid", found), KeychainStatus::kSuccess);
    EXPECT_EQ(found.account, "ACCOUNT-TEXT-1");
    EXPECT_EQ(found.valueData, "") << "a search gives the attributes only";
    std::string data;
    ASSERT_EQ(Keychain::FetchData("quenmarid", data), KeychainStatus::kSuccess);
    EXPECT_EQ(data, "value-bytes");

    EXPECT_EQ(Mode(Keychain::Folder()), 0700u);
    EXPECT_EQ(Mode(Keychain::ItemsPath()), 0600u);
    EXPECT_EQ(Mode(Keychain::KeyPath()), 0600u);
    const std::string stored = FileText(Keychain::ItemsPath());
    EXPECT_EQ(stored.find("ACCOUNT-TEXT-1"), std::string::npos) << "nothing is kept in the clear";
    EXPECT_EQ(stored.find("value-bytes"), std::string::npos);
}

TEST_F(KeychainTest, AddUpdateAndDeleteKeepOneItemPerGenericAttribute)
{
    EXPECT_EQ(Keychain::Update("a", Item("a", "x")), KeychainStatus::kItemNotFound);
    EXPECT_EQ(Keychain::Delete("a"), KeychainStatus::kItemNotFound);
    ASSERT_EQ(Keychain::Add(Item("a", "1")), KeychainStatus::kSuccess);
    ASSERT_EQ(Keychain::Add(Item("b", "2")), KeychainStatus::kSuccess);
    EXPECT_EQ(Keychain::Add(Item("a", "3")), KeychainStatus::kDuplicateItem);
    ASSERT_EQ(Keychain::Update("a", Item("a", "4")), KeychainStatus::kSuccess);
    KeychainItem found;
    ASSERT_EQ(Keychain::Find("a", found), KeychainStatus::kSuccess);
    EXPECT_EQ(found.account, "4");
    ASSERT_EQ(Keychain::Delete("a"), KeychainStatus::kSuccess);
    EXPECT_EQ(Keychain::Find("a", found), KeychainStatus::kItemNotFound);
    ASSERT_EQ(Keychain::Find("b", found), KeychainStatus::kSuccess);
    EXPECT_EQ(found.account, "2");
}

TEST_F(KeychainTest, AnUnreadableKeychainIsAnErrorNeverAMissingItem)
{
    ASSERT_EQ(Keychain::Add(Item("a", "1")), KeychainStatus::kSuccess);
    const std::string sealed = FileText(Keychain::ItemsPath());
    const struct
    {
        const char* name;
        std::function<void()> damage;
    } rows[] = {
        {"a flipped byte",
         [&] {
             std::string changed = sealed;
             changed[changed.size() / 2] ^= 0x01;
             std::ofstream(Keychain::ItemsPath(), std::ios::binary | std::ios::trunc) << changed;
         }},
        {"a cut file", [&] { std::ofstream(Keychain::ItemsPath(), std::ios::binary | std::ios::trunc) << "abc"; }},
        {"the key file gone",
         [&] {
             std::ofstream(Keychain::ItemsPath(), std::ios::binary | std::ios::trunc) << sealed;
             std::remove(Keychain::KeyPath().c_str());
         }},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        row.damage();
        KeychainItem found;
        EXPECT_EQ(Keychain::Find("a", found), KeychainStatus::kIOError);
        EXPECT_EQ(Keychain::Add(Item("a", "2")), KeychainStatus::kIOError) << "nothing is written over it";
    }
}

TEST_F(KeychainTest, InjectedFaultsAnswerTheirStatusAndChangeNothing)
{
    ASSERT_EQ(Keychain::Add(Item("a", "1", "d")), KeychainStatus::kSuccess);
    const std::string before = FileText(Keychain::ItemsPath());
    KeychainItem found;
    std::string data;

    Keychain::SetFaults(KeychainFaults{.readError = true});
    EXPECT_EQ(Keychain::Find("a", found), KeychainStatus::kIOError);
    EXPECT_EQ(Keychain::FetchData("a", data), KeychainStatus::kIOError);

    Keychain::SetFaults(KeychainFaults{.writeRefused = true});
    EXPECT_EQ(Keychain::Find("a", found), KeychainStatus::kSuccess);
    EXPECT_EQ(Keychain::Update("a", Item("a", "2")), KeychainStatus::kWriteRefused);
    EXPECT_EQ(Keychain::Add(Item("b", "2")), KeychainStatus::kWriteRefused);

    Keychain::SetFaults(KeychainFaults{.fetchFails = true});
    EXPECT_EQ(Keychain::Find("a", found), KeychainStatus::kSuccess);
    EXPECT_EQ(Keychain::FetchData("a", data), KeychainStatus::kIOError);

    EXPECT_EQ(FileText(Keychain::ItemsPath()), before);
}

TEST_F(KeychainTest, TestRunsNameAnIsolatedHome)
{
    kestrum::test::ScopedEnvironment isolated(Keychain::kIsolatedHomeVariable, "/tmp/elsewhere");
    EXPECT_EQ(Keychain::Folder(), "/tmp/elsewhere/kestrum-keychain");
}
}
