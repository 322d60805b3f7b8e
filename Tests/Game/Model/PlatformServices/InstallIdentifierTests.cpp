#include "Assets/Plugins/iOS/QuenmarIdNative.h"
#include "Game/Model/PlatformServices/QuenmarIdPlugin.h"
#include "Platform/Corvane/String.h"
#include "Platform/Keychain/Keychain.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

using keychain::Keychain;
using keychain::KeychainFaults;
using keychain::KeychainItem;
using keychain::KeychainStatus;

namespace
{
class InstallIdentifierTest : public kestrum::test::GameFixture
{
protected:
    void TearDown() override
    {
        Keychain::SetFaults({});
        GameFixture::TearDown();
    }

    static std::optional<std::string> Read()
    {
        corvane::String* id = QuenmarIdPlugin::GetQuenmarId();
        return id != nullptr ? std::optional<std::string>(id->ToUtf8()) : std::nullopt;
    }
    static void Store(const std::string& account)
    {
        KeychainItem item;
        item.generic = kQuenmarIdItem;
        item.account = account;
        ASSERT_EQ(Keychain::Add(item), KeychainStatus::kSuccess);
    }
    static std::string Stored()
    {
        KeychainItem item;
        return Keychain::Find(kQuenmarIdItem, item) == KeychainStatus::kSuccess ? item.account : "<none>";
    }
    static std::string ItemsFile()
    {
        std::ifstream file(Keychain::ItemsPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    static bool IsUpperCaseUuid(const std::string& text)
    {
        if (text.size() != 36)
            return false;
        for (size_t i = 0; i < text.size(); ++i)
        {
            const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
            if (dash ? text[i] != '-'
                     : !(std::isdigit(static_cast<unsigned char>(text[i])) || (text[i] >= 'A' && text[i] <= 'F')))
                return false;
        }
        return true;
    }
};

TEST_F(InstallIdentifierTest, TheFirstReadMakesAnIdentifierAndLaterReadsGiveItBack)
{
    const std::optional<std::string> first = Read();
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(IsUpperCaseUuid(*first)) << *first;
    EXPECT_EQ(Stored(), *first);
    EXPECT_EQ(EntriesContaining(kQuenmarIdGenerated), 1);

    EXPECT_EQ(Read(), first);
    EXPECT_EQ(EntriesContaining(kQuenmarIdFound), 1);
    EXPECT_EQ(EntriesContaining(first->substr(0, 8)), 0) << "no log line carries the identifier";
}

// Each keychain state, read through both entry points: what the read gives, what is logged and
// what the keychain holds afterwards.
TEST_F(InstallIdentifierTest, EveryKeychainStateGivesItsIdentifierLogAndStoredItem)
{
    const struct
    {
        const char* name;
        const char* stored; // null: no item
        KeychainFaults faults;
        const char* read; // "<new>": a fresh identifier; null: none
        const char* readLog;
        const char* afterRead;
        const char* afterLinking; // what the keychain holds after linking "LINKED-2"
        const char* linkLog;
    } rows[] = {
        {"no item", nullptr, {}, "<new>", kQuenmarIdGenerated, "<new>", "LINKED-2", nullptr},
        {"an empty account", "", {}, "<new>", kQuenmarIdGenerated, "<new>", "LINKED-2", nullptr},
        {"a stored identifier", "STORED-1", {}, "STORED-1", kQuenmarIdFound, "STORED-1", "LINKED-2", nullptr},
        {"a read error",
         "STORED-1",
         {.readError = true},
         nullptr,
         kQuenmarIdReadFailed,
         "STORED-1",
         "STORED-1",
         kQuenmarIdLinkedSaveFailed},
        {"a refused write",
         nullptr,
         {.writeRefused = true},
         nullptr,
         kQuenmarIdSaveFailed,
         "<none>",
         "<none>",
         kQuenmarIdLinkedSaveFailed},
        {"a refused write over a stored one",
         "STORED-1",
         {.writeRefused = true},
         "STORED-1",
         kQuenmarIdFound,
         "STORED-1",
         "STORED-1",
         kQuenmarIdLinkedSaveFailed},
        {"a failing fetch",
         "STORED-1",
         {.fetchFails = true},
         nullptr,
         kQuenmarIdReadFailed,
         "STORED-1",
         "LINKED-2",
         nullptr},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        Keychain::SetFaults({});
        std::remove(Keychain::ItemsPath().c_str());
        if (row.stored != nullptr)
            Store(row.stored);
        const int readLogsBefore = EntriesContaining(row.readLog);

        Keychain::SetFaults(row.faults);
        const std::optional<std::string> read = Read();
        Keychain::SetFaults({});
        std::string fresh;
        if (row.read == nullptr)
        {
            EXPECT_FALSE(read.has_value());
        }
        else if (std::string(row.read) == "<new>")
        {
            EXPECT_TRUE(read.has_value() && IsUpperCaseUuid(fresh = *read));
        }
        else
            EXPECT_EQ(read, std::optional<std::string>(row.read));
        EXPECT_EQ(EntriesContaining(row.readLog) - readLogsBefore, 1);
        EXPECT_EQ(Stored(), std::string(row.afterRead) == "<new>" ? fresh : row.afterRead);

        const int logsBefore = m_Log->Count();
        const int linkLogsBefore = row.linkLog != nullptr ? EntriesContaining(row.linkLog) : 0;
        Keychain::SetFaults(row.faults);
        SetLinkedQuenmarId("LINKED-2");
        Keychain::SetFaults({});
        EXPECT_EQ(Stored(), row.afterLinking);
        EXPECT_EQ(m_Log->Count() - logsBefore, row.linkLog != nullptr ? 1 : 0);
        if (row.linkLog != nullptr)
        {
            EXPECT_EQ(EntriesContaining(row.linkLog) - linkLogsBefore, 1);
        }
        EXPECT_EQ(EntriesContaining("STORED-1"), 0);
        EXPECT_EQ(EntriesContaining("LINKED-2"), 0);
    }
}

TEST_F(InstallIdentifierTest, LinkingTheStoredIdentifierWritesNothingAndNullIsRefused)
{
    Store("STORED-1");
    const std::string before = ItemsFile();
    SetLinkedQuenmarId("STORED-1");
    EXPECT_EQ(ItemsFile(), before) << "the same text is not written again (a fresh seal would differ)";
    EXPECT_EQ(m_Log->Count(), 0);

    QuenmarIdPlugin::SetLinkedQuenmarId(nullptr);
    EXPECT_EQ(ItemsFile(), before);
    EXPECT_EQ(EntriesContaining(kQuenmarIdLinkedSaveFailed), 1);
    EXPECT_EQ(Read(), std::optional<std::string>("STORED-1"));
}

TEST_F(InstallIdentifierTest, TheIdentifierOutlivesTheApplicationsContainer)
{
    const std::optional<std::string> first = Read();
    ASSERT_TRUE(first.has_value());
    // A reinstall empties the application's own folders; the keychain lies outside them.
    kestrum::test::TemporaryFolder newContainer;
    kestrum::test::ScopedEnvironment configuration("XDG_CONFIG_HOME", newContainer.Path().c_str());
    EXPECT_EQ(Read(), first);
}
}
