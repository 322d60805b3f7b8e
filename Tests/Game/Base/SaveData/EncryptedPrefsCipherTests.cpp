/*
 * Checks how EncryptedPrefs turns key names and values into what it writes to the preferences, and
 * back. A test works against an in-memory preference store and a keychain in its own temporary
 * folder, and can compare the public getters with the raw entries under the hashed names. The
 * switches, cached secrets and keychain faults are static state, so the fixture puts them back
 * around a test. Fixed secrets are planted where exact cipher texts are compared; other tests use
 * the secrets that the run creates.
 */
#include "Game/Base/SaveData/EncryptedPrefs.h"
#include "Platform/Corvane/System/Convert.h"
#include "Platform/Keychain/Keychain.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "ScriptAPI/Services/PlayerPrefs.h"
#include "Tests/Game/Base/SaveData/SaveDataTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <variant>

namespace
{
using savedata::test::MemoryPlayerPrefs;
using savedata::test::Text;
using savedata::test::Utf8;

// The hashed name of "coins", and what it stores under the fixed secrets below.
constexpr char kCoinsHash[] = "68849520e7cb551715bb507436ec4605";
// The code units of the "coins" hash sum to 2007, so this base gives the scramble value 2007 +
// 12345 = 14352 used below.
constexpr int32_t kFixedSaltBase = 12345;
constexpr char kFixedKeySalt[] = "kestrum-salt!";

class EncryptedPrefsCipherTest : public savedata::test::SaveDataTest
{
protected:
    // The keychain is redirected before anything asks for secrets, so a test starts with none. The
    // recorder comes last and thus counts only what is logged after the setup.
    void SetUp() override
    {
        SaveDataTest::SetUp();
        m_Keychain = std::make_unique<kestrum::test::TemporaryFolder>();
        m_KeychainHome = std::make_unique<kestrum::test::ScopedEnvironment>(keychain::Keychain::kIsolatedHomeVariable,
                                                                            m_Keychain->Path().c_str());
        EncryptedPrefs::ResetCaches();
        EncryptedPrefs::SetEncryptValues(true);
        EncryptedPrefs::SetScrambleValues(true);
        m_Log = std::make_unique<kestrum::test::LogEntryRecorder>();
    }
    // Also runs after a failed ASSERT in the test body, so changed switches and faults do not leak
    // into the next test. The environment override goes before the folder it points to.
    void TearDown() override
    {
        m_Log.reset();
        EncryptedPrefs::ResetCaches();
        EncryptedPrefs::SetEncryptValues(true);
        EncryptedPrefs::SetScrambleValues(true);
        keychain::Keychain::SetFaults({});
        m_KeychainHome.reset();
        m_Keychain.reset();
        SaveDataTest::TearDown();
    }
    // Secrets of a known value, as an earlier run of this install would have left them.
    static void KeepFixedSecrets()
    {
        // Must run before the test first needs the secrets, because EncryptedPrefs holds on to
        // them in memory until ResetCaches.
        keychain::KeychainItem item;
        item.generic = EncryptedPrefs::kSecretsItem;
        const uint32_t base = static_cast<uint32_t>(kFixedSaltBase);
        // The item holds the base as four bytes, lowest first, followed by the salt text. 12345 is
        // 0x3039, so the bytes are 39 30 00 00.
        for (int shift = 0; shift < 32; shift += 8)
            item.valueData.push_back(static_cast<char>((base >> shift) & 0xff));
        item.valueData += kFixedKeySalt;
        // A failed ASSERT leaves only this helper; the calling test is marked as failed but goes
        // on.
        ASSERT_EQ(keychain::Keychain::Add(item), keychain::KeychainStatus::kSuccess);
    }
    static MemoryPlayerPrefs& Prefs() { return MemoryPlayerPrefs::Get(); }
    // An entry counts when either error bit is set and its message contains the fragment. The
    // count covers the whole test so far, so repeated checks have to compare a before and an
    // after.
    int ErrorsNaming(const std::string& fragment) const
    {
        int count = 0;
        for (const auto& entry : m_Log->Entries())
            if ((entry.mode & (kLogModeError | kLogModeScriptingError)) != 0 &&
                entry.message.find(fragment) != std::string::npos)
                ++count;
        return count;
    }

    std::unique_ptr<kestrum::test::TemporaryFolder> m_Keychain;
    std::unique_ptr<kestrum::test::ScopedEnvironment> m_KeychainHome;
    std::unique_ptr<kestrum::test::LogEntryRecorder> m_Log;
};

TEST_F(EncryptedPrefsCipherTest, KeyNamesAreTheLowerCaseHexOfTheirMd5)
{
    const struct
    {
        const char* key;
        const char* hex;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"coins", kCoinsHash},
        {"player.name", "955f164793a994db6964afd66d40ab0a"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Utf8(EncryptedPrefs::Md5Hex(Text(c.key))), c.hex) << c.key;
        // HashKey adds nothing to the plain digest, for the empty name either.
        EXPECT_EQ(Utf8(EncryptedPrefs::HashKey(Text(c.key))), c.hex) << c.key;
    }
}

TEST_F(EncryptedPrefsCipherTest, EachSwitchCombinationStoresItsKnownEntryAndReadsItBack)
{
    KeepFixedSecrets();
    // The scramble value of "coins" is 14352 (the hash's code units summed, plus the base), its
    // mask 12288: 42 scrambles to 2106. The texts are AES-256-CBC of the UTF-16LE decimal text under
    // PBKDF2-HMAC-SHA1 (1000 rounds) of MD5-hex(hash) + "12345", salted with the fixed salt.
    const struct
    {
        bool encrypt;
        bool scramble;
        // Comparison covers the held type as well as the value, so the number 42 would not match
        // the text "42". With encryption on, even an int is expected as Base64 text.
        MemoryPlayerPrefs::Value stored;
    } cases[] = {
        {false, false, int32_t{42}},
        {false, true, int32_t{2106}},
        {true, false, std::string("ITVKvxKaMbHp9yLCdRel4w==")},
        {true, true, std::string("P1s+WdX3C6b1I/QCEkdfSw==")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string("encrypt ") + (c.encrypt ? "on" : "off") + ", scramble " +
                     (c.scramble ? "on" : "off"));
        EncryptedPrefs::SetEncryptValues(c.encrypt);
        EncryptedPrefs::SetScrambleValues(c.scramble);
        // Scrambling gives (42 + 12288) XOR 14352 = 12330 XOR 14352 = 2106. With encryption on as
        // well, the text "2106" is eight bytes of UTF-16, padded to one block of 16, which makes
        // 24 Base64 characters.
        EncryptedPrefs::SetInt(Text("coins"), 42);
        ASSERT_EQ(Prefs().values.count(kCoinsHash), 1u);
        EXPECT_EQ(Prefs().values.at(kCoinsHash), c.stored);
        EXPECT_EQ(Prefs().values.count("coins"), 0u) << "the plain name never reaches the preferences";
        EXPECT_TRUE(EncryptedPrefs::HasKey(Text("coins")));
        EXPECT_EQ(EncryptedPrefs::GetInt(Text("coins"), -1), 42);
    }
    // Two of the cases encrypt, each with a write and a read. Key hash and salt base are the same
    // throughout, so the derived key has to come from the cache after the first use.
    EXPECT_EQ(CryptoPlayerPrefs::DerivationCount(), 1) << "one key derivation per password";
}

TEST_F(EncryptedPrefsCipherTest, TextsRoundTripAndTheEmptyTextIsOnePaddingBlock)
{
    KeepFixedSecrets();
    EncryptedPrefs::SetString(Text("coins"), Text(""));
    // The padding is never zero bytes long, so an empty text still fills a whole block and can be
    // told apart from an absent value.
    EXPECT_EQ(Prefs().values.at(kCoinsHash), MemoryPlayerPrefs::Value(std::string("fZpGbd5xMp8aXhlNQ394rg==")));
    EXPECT_EQ(Utf8(EncryptedPrefs::GetString(Text("coins"), Text("default"))), "");

    EncryptedPrefs::SetString(Text("coins"), nullptr);
    EXPECT_EQ(Utf8(EncryptedPrefs::GetString(Text("coins"), Text("default"))), "") << "null is stored as empty";

    EncryptedPrefs::SetScrambleValues(true);
    EncryptedPrefs::SetEncryptValues(false);
    // Without encryption the scrambled units are stored directly as text. For 'h', 104 + 12288 =
    // 12392, and 12392 XOR 14352 = 2168; 'i' gives 2169.
    EncryptedPrefs::SetString(Text("coins"), Text("hi"));
    // Each code unit c becomes ((c + 12288) XOR 14352) mod 2^16.
    const std::u16string scrambled{char16_t{2168}, char16_t{2169}};
    EXPECT_EQ(Prefs().values.at(kCoinsHash),
              MemoryPlayerPrefs::Value(Utf8(corvane::String::NewUtf16(scrambled.data(), scrambled.size()))));
    EXPECT_EQ(Utf8(EncryptedPrefs::GetString(Text("coins"))), "hi");

    EncryptedPrefs::SetEncryptValues(true);
    const struct
    {
        // The last text begins with a character outside the basic plane, which takes two UTF-16
        // units, so both halves have to survive the round trip.
        const char* text;
    } texts[] = {{"héllo wörld"}, {"a|b=c"}, {"\xF0\x9F\x8E\xB2 dice"}};
    for (const auto& t : texts)
    {
        EncryptedPrefs::SetString(Text("name"), Text(t.text));
        EXPECT_EQ(Utf8(EncryptedPrefs::GetString(Text("name"))), t.text);
    }
}

TEST_F(EncryptedPrefsCipherTest, FloatsAndLongsTravelAsTexts)
{
    const struct
    {
        float value;
    } floats[] = {{0.0f}, {-1.5f}, {3.4028235e38f}, {1.0e-7f}};
    for (const auto& f : floats)
    {
        EncryptedPrefs::SetFloat(Text("speed"), f.value);
        // This comparison tolerates a few units in the last place; the test after this one demands
        // identical bits.
        EXPECT_FLOAT_EQ(EncryptedPrefs::GetFloat(Text("speed"), 9.0f), f.value);
    }
    // The lowest 64-bit value is written as a subtraction because its magnitude does not fit a
    // long long literal.
    const int64_t longs[] = {0, -1, 9223372036854775807LL, -9223372036854775807LL - 1};
    for (int64_t value : longs)
    {
        EncryptedPrefs::SetLong(Text("total"), value);
        EXPECT_EQ(EncryptedPrefs::GetLong(Text("total"), 7), value);
    }
    EXPECT_EQ(EncryptedPrefs::GetFloat(Text("absent"), 2.5f), 2.5f);
    EXPECT_EQ(EncryptedPrefs::GetLong(Text("absent"), 77), 77);
}

TEST_F(EncryptedPrefsCipherTest, FloatsAreStoredAsTheShortestTextThatReadsBackAsTheSameFloat)
{
    // With both switches off the stored text is the plain number, which makes its exact form
    // visible.
    EncryptedPrefs::SetEncryptValues(false);
    EncryptedPrefs::SetScrambleValues(false);
    const std::string hash = Utf8(EncryptedPrefs::HashKey(Text("speed")));
    const struct
    {
        float value;
        const char* stored;
    } cases[] = {
        {1016.12549f, "1016.1255"},         {0.1f, "0.1"},       {-1.5f, "-1.5"},
        {16777216.0f, "16777216"},          {0.0f, "0"},         {3.4028235e38f, "3.4028235E+38"},
        {1.17549435e-38f, "1.1754944E-38"}, {1.0e-45f, "1E-45"}, {0.33333334f, "0.33333334"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        EncryptedPrefs::SetFloat(Text("speed"), c.value);
        EXPECT_EQ(Prefs().values.at(hash), MemoryPlayerPrefs::Value(std::string(c.stored)));
        const float read = EncryptedPrefs::GetFloat(Text("speed"), 9.0f);
        // Comparing the bytes demands the same bits, where a tolerance would hide a digit lost
        // from the text.
        EXPECT_EQ(std::memcmp(&read, &c.value, sizeof(read)), 0) << read;
    }
}

TEST_F(EncryptedPrefsCipherTest, AnUnwrittenKeyGivesTheDefaultWithoutTouchingTheCipher)
{
    EXPECT_EQ(EncryptedPrefs::GetInt(Text("never"), 17), 17);
    EXPECT_EQ(EncryptedPrefs::GetInt(Text("never")), 0);
    EXPECT_EQ(Utf8(EncryptedPrefs::GetString(Text("never"), Text("x"))), "x");
    EXPECT_FALSE(EncryptedPrefs::HasKey(Text("never")));
    // The expected derivation counts are totals, not differences, so they rely on a test starting
    // from zero.
    EXPECT_EQ(CryptoPlayerPrefs::DerivationCount(), 0);
}

TEST_F(EncryptedPrefsCipherTest, ANewSaltBaseHidesEarlierValuesButKeepsScrambleValuesOfThisRun)
{
    // This write settles the scramble value of "coins" under the old base, and KeySalt keeps
    // answering with it after the change. The cipher password contains the current base, so the
    // value itself can no longer be opened.
    EncryptedPrefs::SetInt(Text("coins"), 42);
    corvane::String* hashed = EncryptedPrefs::HashKey(Text("coins"));
    const int32_t saltBefore = EncryptedPrefs::KeySalt(Text("coins"), hashed);
    EncryptedPrefs::SetSaltBase(EncryptedPrefs::GetSaltBase() + 1);
    EXPECT_EQ(EncryptedPrefs::KeySalt(Text("coins"), hashed), saltBefore);

    EXPECT_EQ(EncryptedPrefs::GetInt(Text("coins"), -1), -1) << "another password cannot open the value";
    EXPECT_EQ(ErrorsNaming(std::string(EncryptedPrefs::kUnreadableValue) + "coins"), 1);

    // A key first met after the change takes the new base.
    corvane::String* otherHash = EncryptedPrefs::HashKey(Text("gems"));
    // Unsigned arithmetic lets a large random base wrap around instead of overflowing a signed
    // integer. Hex digits are ASCII, so the bytes of the UTF-8 text equal the UTF-16 units of the
    // hash.
    uint32_t units = 0;
    for (char16_t unit : Utf8(otherHash))
        units += unit;
    EXPECT_EQ(EncryptedPrefs::KeySalt(Text("gems"), otherHash),
              static_cast<int32_t>(units + static_cast<uint32_t>(EncryptedPrefs::GetSaltBase())));
}

TEST_F(EncryptedPrefsCipherTest, DamagedValuesAreLoggedAndGiveTheDefault)
{
    // Padding that surely does not check out under this run's random key: a value of two blocks
    // whose first block has the top bit of its last byte flipped. The chaining flips the same bit
    // of the last plain byte, the padding length, which then lies above 16 whatever it was.
    EncryptedPrefs::SetString(Text("coins"), Text("a text of more than one block"));
    corvane::Array<uint8_t>* blocks =
        System::Convert::FromBase64String(Text(std::get<std::string>(Prefs().values[kCoinsHash]).c_str()));
    // The 29 units of the text are 58 bytes, padded to 64, so length - 17 is index 47, the last
    // byte of the block before the final one. The padding length 6 then becomes 134.
    ASSERT_GE(blocks->get_Length(), 32);
    ASSERT_EQ(blocks->get_Length() % 16, 0);
    (*blocks)[static_cast<size_t>(blocks->get_Length() - 17)] ^= 0x80;
    const std::string badPadding = Utf8(System::Convert::ToBase64String(blocks));
    const struct
    {
        const char* name;
        std::string stored;
    } cases[] = {
        {"not Base64", "**not base64**"},
        {"not whole blocks", "AAAA"},
        {"padding that does not check out", badPadding},
        {"empty", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int before = ErrorsNaming(std::string(EncryptedPrefs::kUnreadableValue) + "coins");
        Prefs().values[kCoinsHash] = c.stored;
        EXPECT_EQ(EncryptedPrefs::GetInt(Text("coins"), 5), 5);
        EXPECT_EQ(Utf8(EncryptedPrefs::GetString(Text("coins"), Text("d"))), "d");
        // One error for each of the two reads above. The difference is needed because the log
        // still holds the entries of earlier cases.
        EXPECT_EQ(ErrorsNaming(std::string(EncryptedPrefs::kUnreadableValue) + "coins") - before, 2);
    }
    // A value that deciphers but is no number.
    EncryptedPrefs::SetString(Text("coins"), Text("many"));
    EXPECT_EQ(EncryptedPrefs::GetInt(Text("coins"), 5), 5);
    EXPECT_EQ(EncryptedPrefs::GetFloat(Text("coins"), 1.5f), 1.5f);
    EXPECT_EQ(EncryptedPrefs::GetLong(Text("coins"), 6), 6);
}

TEST_F(EncryptedPrefsCipherTest, SelfTestAllPassesAndLeavesNoTestKeyBehind)
{
    Prefs().values["wallet.coins"] = int32_t{3};
    // SetUp left encryption on, so switching it off shows whether the self-test restores the
    // caller's setting and not a fixed one.
    EncryptedPrefs::SetEncryptValues(false);
    EXPECT_TRUE(EncryptedPrefs::SelfTestAll());
    EXPECT_FALSE(EncryptedPrefs::GetEncryptValues()) << "the switches come back";
    EXPECT_TRUE(EncryptedPrefs::GetScrambleValues());
    // A size of one also rules out an index entry left over from the self-test.
    ASSERT_EQ(Prefs().values.size(), 1u);
    EXPECT_EQ(Prefs().values.begin()->first, "wallet.coins");
    EXPECT_EQ(ErrorsNaming(EncryptedPrefs::kSelfTestFailed), 0);
}

TEST_F(EncryptedPrefsCipherTest, DeleteAllRemovesOnlyWhatWasWrittenHere)
{
    Prefs().values["wallet.coins"] = int32_t{3};
    Prefs().values["progress.stage"] = std::string("12");
    EncryptedPrefs::SetInt(Text("coins"), 1);
    EncryptedPrefs::SetString(Text("name"), Text("Ada"));
    // Writing "name" again reuses its entry, and "gone" is removed again, so neither adds to the
    // count of five below.
    EncryptedPrefs::SetString(Text("name"), Text("Bea"));
    EncryptedPrefs::SetInt(Text("gone"), 2);
    EncryptedPrefs::DeleteKey(Text("gone"));
    EXPECT_FALSE(EncryptedPrefs::HasKey(Text("gone")));
    EXPECT_EQ(Prefs().values.size(), 5u) << "two of the store's, two written here, the index";

    EncryptedPrefs::DeleteAll();
    EXPECT_FALSE(EncryptedPrefs::HasKey(Text("coins")));
    EXPECT_FALSE(EncryptedPrefs::HasKey(Text("name")));
    // The index has to go together with the values, or the size would be three.
    ASSERT_EQ(Prefs().values.size(), 2u);
    EXPECT_EQ(Prefs().values.at("wallet.coins"), MemoryPlayerPrefs::Value(int32_t{3}));
    EXPECT_EQ(Prefs().values.at("progress.stage"), MemoryPlayerPrefs::Value(std::string("12")));
}

TEST_F(EncryptedPrefsCipherTest, TheInstallSecretsAreRandomKeptInTheKeychainAndReadNextRun)
{
    EncryptedPrefs::SetString(Text("name"), Text("Ada"));
    std::string secrets;
    ASSERT_EQ(keychain::Keychain::FetchData(EncryptedPrefs::kSecretsItem, secrets), keychain::KeychainStatus::kSuccess);
    // Four bytes of salt base come first, then the key salt.
    EXPECT_EQ(secrets.size(), 4u + EncryptedPrefs::kKeySaltBytes);

    EncryptedPrefs::ResetCaches();
    EXPECT_EQ(Utf8(EncryptedPrefs::GetString(Text("name"))), "Ada") << "the next run reads the same secrets";

    // Another install makes other secrets, so the same value reads as damage there.
    ASSERT_EQ(keychain::Keychain::Delete(EncryptedPrefs::kSecretsItem), keychain::KeychainStatus::kSuccess);
    // Dropping the caches sends the next use back to the keychain. Without this the old secrets
    // would still be in memory and "name" would open.
    EncryptedPrefs::ResetCaches();
    // Secrets are created on first use, so this write has to come before the fetch below.
    EncryptedPrefs::SetString(Text("other"), Text("x"));
    std::string otherSecrets;
    ASSERT_EQ(keychain::Keychain::FetchData(EncryptedPrefs::kSecretsItem, otherSecrets),
              keychain::KeychainStatus::kSuccess);
    EXPECT_NE(otherSecrets, secrets);
    EXPECT_EQ(Utf8(EncryptedPrefs::GetString(Text("name"), Text("d"))), "d");
}

TEST_F(EncryptedPrefsCipherTest, AnUnreadableKeychainIsLoggedAndTheRunGoesOn)
{
    keychain::KeychainFaults faults;
    faults.readError = true;
    keychain::Keychain::SetFaults(faults);
    EncryptedPrefs::SetInt(Text("coins"), 9);
    // The value opens because the run keeps its secrets in memory, which is also why the write and
    // the read together log a single error.
    EXPECT_EQ(EncryptedPrefs::GetInt(Text("coins")), 9);
    EXPECT_EQ(ErrorsNaming(EncryptedPrefs::kSecretsUnavailable), 1);
    // The fault has to be lifted first, or the fetch would report the read error and not the
    // missing item.
    keychain::Keychain::SetFaults({});
    std::string secrets;
    EXPECT_EQ(keychain::Keychain::FetchData(EncryptedPrefs::kSecretsItem, secrets),
              keychain::KeychainStatus::kItemNotFound)
        << "secrets of a run that could not read the keychain are not written over what it may hold";
}
}
