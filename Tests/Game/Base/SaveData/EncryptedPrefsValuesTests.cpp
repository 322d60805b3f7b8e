/*
 * Checks how EncryptedPrefsValues packs booleans, vectors, rotations, colours and arrays into
 * records and reads them back through EncryptedPrefs. A record begins with a type tag; number
 * arrays go on with little-endian components, boolean arrays with a count and packed bits, text
 * arrays with one length per text and then the joined texts. The tests compare record bytes, plant
 * damaged or mismatched records underneath the typed setters, and count the logged errors. A
 * keychain in a temporary folder and reset caches keep the secrets of one test apart from the
 * next.
 */
#include "Game/Base/SaveData/EncryptedPrefs.h"
#include "Game/Base/SaveData/EncryptedPrefsValues.h"
#include "Platform/Corvane/System/Convert.h"
#include "Platform/Keychain/Keychain.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Tests/Game/Base/SaveData/SaveDataTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using KestrumEngine::Color;
using KestrumEngine::Quaternion;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;
using savedata::test::Text;
using savedata::test::Utf8;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class EncryptedPrefsValuesTest : public savedata::test::SaveDataTest
{
protected:
    // The redirection comes before the reset, so secrets loaded from here on belong to the
    // temporary folder.
    void SetUp() override
    {
        SaveDataTest::SetUp();
        m_Keychain = std::make_unique<kestrum::test::TemporaryFolder>();
        m_KeychainHome = std::make_unique<kestrum::test::ScopedEnvironment>(keychain::Keychain::kIsolatedHomeVariable,
                                                                            m_Keychain->Path().c_str());
        EncryptedPrefs::ResetCaches();
        m_Log = std::make_unique<kestrum::test::LogEntryRecorder>();
    }
    // The caches are dropped here so that secrets from this test's folder do not serve the next
    // test.
    void TearDown() override
    {
        m_Log.reset();
        EncryptedPrefs::ResetCaches();
        m_KeychainHome.reset();
        m_Keychain.reset();
        SaveDataTest::TearDown();
    }
    // The record under the key as stored (before Base64).
    static std::vector<uint8_t> RecordOf(const char* key)
    {
        // GetString has already undone the cipher, so these are the bytes the typed setters
        // produced. The copy into a vector lets the tests compare whole records.
        corvane::Array<uint8_t>* bytes = System::Convert::FromBase64String(EncryptedPrefs::GetString(Text(key)));
        return std::vector<uint8_t>(bytes->begin(), bytes->end());
    }
    // Writes the bytes as given, without the typed setters, so tag and length are the test's own
    // choice.
    static void StoreRecord(const char* key, const std::vector<uint8_t>& record)
    {
        auto* bytes = corvane::Array<uint8_t>::New(static_cast<int64_t>(record.size()));
        for (size_t index = 0; index < record.size(); ++index)
            bytes->Data()[index] = record[index];
        EncryptedPrefs::SetString(Text(key), System::Convert::ToBase64String(bytes));
    }
    // The empty fragment is found in every message, so this counts all error entries.
    int Errors() const { return ErrorsNaming(""); }
    int ErrorsNaming(const std::string& fragment) const
    {
        int count = 0;
        for (const auto& entry : m_Log->Entries())
            if ((entry.mode & (kLogModeError | kLogModeScriptingError)) != 0 &&
                entry.message.find(fragment) != std::string::npos)
                ++count;
        return count;
    }
    template<class E>
    static corvane::Array<E>* ArrayOf(std::initializer_list<E> elements)
    {
        auto* array = corvane::Array<E>::New(static_cast<int64_t>(elements.size()));
        size_t index = 0;
        for (const E& element : elements)
            array->Data()[index++] = element;
        return array;
    }
    template<class E>
    static std::vector<E> VectorOf(corvane::Array<E>* array)
    {
        return std::vector<E>(array->begin(), array->end());
    }

    std::unique_ptr<kestrum::test::TemporaryFolder> m_Keychain;
    std::unique_ptr<kestrum::test::ScopedEnvironment> m_KeychainHome;
    std::unique_ptr<kestrum::test::LogEntryRecorder> m_Log;
};

// Builds an expected record by shifting bit patterns, so the result does not depend on the byte
// order of the machine. With tag 0, 1.0f has the bits 0x3f800000 and gives 00 00 00 80 3f.
std::vector<uint8_t> LittleEndianFloats(std::initializer_list<float> values, uint8_t tag)
{
    std::vector<uint8_t> bytes{tag};
    for (float value : values)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(bits >> shift));
    }
    return bytes;
}

TEST_F(EncryptedPrefsValuesTest, ComponentRecordsHoldTheTagThenLittleEndianComponents)
{
    ASSERT_TRUE(EncryptedPrefsValues::SetFloatArray(Text("f"), ArrayOf<float>({1.0f, -2.5f, 0.0f})));
    EXPECT_EQ(RecordOf("f"), LittleEndianFloats({1.0f, -2.5f, 0.0f}, 0));
    // One tag byte plus three floats of four bytes each.
    EXPECT_EQ(RecordOf("f").size(), 13u);
    EXPECT_THAT(VectorOf(EncryptedPrefsValues::GetFloatArray(Text("f"))), ElementsAre(1.0f, -2.5f, 0.0f));

    ASSERT_TRUE(EncryptedPrefsValues::SetIntArray(Text("i"), ArrayOf<int32_t>({1, 2, -3})));
    // The leading 1 is the tag of int arrays. -3 is 0xfffffffd, stored lowest byte first as fd ff
    // ff ff.
    EXPECT_EQ(RecordOf("i"), (std::vector<uint8_t>{1, 1, 0, 0, 0, 2, 0, 0, 0, 0xfd, 0xff, 0xff, 0xff}));
    EXPECT_THAT(VectorOf(EncryptedPrefsValues::GetIntArray(Text("i"))), ElementsAre(1, 2, -3));

    // Elements are flattened in component order and no count is stored, so a reader has to work it
    // out from the record length. Tag 4 means two floats to an element, tag 5 three, and tags 6
    // and 7 four, which makes the tag the only difference between a rotation and a colour.
    ASSERT_TRUE(EncryptedPrefsValues::SetVector2Array(Text("v2"), ArrayOf<Vector2>({{1, 2}, {3, 4}})));
    EXPECT_EQ(RecordOf("v2"), LittleEndianFloats({1, 2, 3, 4}, 4));
    ASSERT_TRUE(EncryptedPrefsValues::SetVector3Array(Text("v3"), ArrayOf<Vector3>({{1, 2, 3}})));
    EXPECT_EQ(RecordOf("v3"), LittleEndianFloats({1, 2, 3}, 5));
    ASSERT_TRUE(EncryptedPrefsValues::SetQuaternionArray(Text("q"), ArrayOf<Quaternion>({{0, 0, 0, 1}})));
    EXPECT_EQ(RecordOf("q"), LittleEndianFloats({0, 0, 0, 1}, 6));
    ASSERT_TRUE(EncryptedPrefsValues::SetColorArray(Text("c"), ArrayOf<Color>({{0.5f, 0.25f, 1, 1}, {0, 0, 0, 0}})));
    EXPECT_EQ(RecordOf("c"), LittleEndianFloats({0.5f, 0.25f, 1, 1, 0, 0, 0, 0}, 7));

    auto v3 = EncryptedPrefsValues::GetVector3Array(Text("v3"));
    ASSERT_EQ(v3->get_Length(), 1);
    EXPECT_EQ(v3->Data()[0].z, 3.0f);
    auto colors = EncryptedPrefsValues::GetColorArray(Text("c"));
    ASSERT_EQ(colors->get_Length(), 2);
    EXPECT_EQ(colors->Data()[0].g, 0.25f);
    EXPECT_EQ(EncryptedPrefsValues::GetQuaternionArray(Text("q"))->Data()[0].w, 1.0f);
    EXPECT_EQ(EncryptedPrefsValues::GetVector2Array(Text("v2"))->Data()[1].x, 3.0f);
    // A good round trip must also be silent.
    EXPECT_EQ(Errors(), 0);
}

TEST_F(EncryptedPrefsValuesTest, SingleValuesAndTheirFallbacks)
{
    EXPECT_TRUE(EncryptedPrefsValues::SetBool(Text("sound"), true));
    EXPECT_TRUE(EncryptedPrefsValues::GetBool(Text("sound")));
    EXPECT_TRUE(EncryptedPrefsValues::GetBool(Text("absent"), true));
    EXPECT_FALSE(EncryptedPrefsValues::GetBool(Text("absent")));

    EncryptedPrefsValues::SetVector3(Text("pos"), Vector3(1, 2, 3));
    EXPECT_EQ(EncryptedPrefsValues::GetVector3(Text("pos")).y, 2.0f);
    EncryptedPrefsValues::SetColor(Text("tint"), KestrumEngine::Color(0.1f, 0.2f, 0.3f, 0.4f));
    // Components keep their raw bits, so an exact comparison holds even though 0.4 has no exact
    // binary form.
    EXPECT_EQ(EncryptedPrefsValues::GetColor(Text("tint")).a, 0.4f);
    EncryptedPrefsValues::SetQuaternion(Text("turn"), Quaternion(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(EncryptedPrefsValues::GetQuaternion(Text("turn")).x, 0.5f);

    // A 2D vector read as 3D (two floats where three are needed) gives the zero vector; too few
    // floats for a rotation give the identity, for a colour all zeros.
    EncryptedPrefsValues::SetVector2(Text("flat"), Vector2(7, 8));
    EXPECT_EQ(EncryptedPrefsValues::GetVector2(Text("flat")).y, 8.0f);
    const Vector3 asThree = EncryptedPrefsValues::GetVector3(Text("flat"));
    EXPECT_EQ(asThree.x, 0.0f);
    EXPECT_EQ(asThree.y, 0.0f);
    EXPECT_EQ(asThree.z, 0.0f);
    EXPECT_EQ(EncryptedPrefsValues::GetQuaternion(Text("flat")).w, 1.0f);
    EXPECT_EQ(EncryptedPrefsValues::GetColor(Text("flat")).r, 0.0f);
    // The caller's default applies here because the key is absent; "flat" above is present but too
    // short.
    EXPECT_EQ(EncryptedPrefsValues::GetVector2(Text("absent"), Vector2(5, 6)).x, 5.0f);
}

TEST_F(EncryptedPrefsValuesTest, BoolsPackEightToAByteBehindTheirCount)
{
    auto* values = corvane::Array<bool>::New(10);
    const bool pattern[10] = {true, false, true, true, false, false, false, true, false, true};
    for (int index = 0; index < 10; ++index)
        values->Data()[index] = pattern[index];
    ASSERT_TRUE(EncryptedPrefsValues::SetBoolArray(Text("flags"), values));
    // Tag 2 and the count 10 in four bytes come first. Bits fill from the lowest up: the first
    // eight values set bits 0, 2, 3 and 7, so 1 + 4 + 8 + 128 = 0x8d, and the last two set bit 1,
    // so 0x02. The count is needed because two bytes of bits could stand for 9 to 16 values.
    EXPECT_EQ(RecordOf("flags"), (std::vector<uint8_t>{2, 10, 0, 0, 0, 0x8d, 0x02}));
    EXPECT_THAT(VectorOf(EncryptedPrefsValues::GetBoolArray(Text("flags"))), ElementsAreArray(pattern));
}

TEST_F(EncryptedPrefsValuesTest, TextsKeepALengthHeaderThenTheSeparatorThenTheTexts)
{
    ASSERT_TRUE(EncryptedPrefsValues::SetStringArray(Text("names"),
                                                     ArrayOf<corvane::String*>({Text("a"), Text(""), Text("bc")})));
    // "AwEAAg==" is the bytes 3, 1, 0, 2: the tag, then the lengths of "a", "" and "bc". The texts
    // follow the separator with nothing between them, so the header alone tells where one ends,
    // and the empty text shows up only as its length 0.
    EXPECT_EQ(Utf8(EncryptedPrefs::GetString(Text("names"))), "AwEAAg==|abc");
    auto* back = EncryptedPrefsValues::GetStringArray(Text("names"));
    ASSERT_EQ(back->get_Length(), 3);
    EXPECT_EQ(Utf8(back->Data()[0]), "a");
    EXPECT_EQ(Utf8(back->Data()[1]), "");
    EXPECT_EQ(Utf8(back->Data()[2]), "bc");

    // A length takes one header byte, so 255 units is the longest text that fits and 256 has to be
    // refused.
    const std::string longest(255, 'x');
    EXPECT_TRUE(EncryptedPrefsValues::SetStringArray(Text("long"), ArrayOf<corvane::String*>({Text(longest.c_str())})));
    EXPECT_EQ(Utf8(EncryptedPrefsValues::GetStringArray(Text("long"))->Data()[0]), longest);
    const std::string tooLong(256, 'x');
    EXPECT_FALSE(
        EncryptedPrefsValues::SetStringArray(Text("long"), ArrayOf<corvane::String*>({Text(tooLong.c_str())})));
    // One null element refuses the whole array, "ok" included.
    EXPECT_FALSE(EncryptedPrefsValues::SetStringArray(Text("long"), ArrayOf<corvane::String*>({Text("ok"), nullptr})));
    EXPECT_EQ(ErrorsNaming(std::string(EncryptedPrefsValues::kBadText) + "long"), 2);
    EXPECT_EQ(Utf8(EncryptedPrefsValues::GetStringArray(Text("long"))->Data()[0]), longest)
        << "the refusals stored nothing";
}

TEST_F(EncryptedPrefsValuesTest, DamagedOrForeignRecordsLogOneErrorAndReadAsEmpty)
{
    using Getter = std::function<int32_t()>;
    // Returning just the length lets one table hold getters of different element types. All of
    // them read the same key, which the loop below rewrites for each case.
    const Getter floats = [] { return EncryptedPrefsValues::GetFloatArray(Text("k"))->get_Length(); };
    const Getter vectors3 = [] { return EncryptedPrefsValues::GetVector3Array(Text("k"))->get_Length(); };
    const Getter bools = [] { return EncryptedPrefsValues::GetBoolArray(Text("k"))->get_Length(); };
    const Getter texts = [] { return EncryptedPrefsValues::GetStringArray(Text("k"))->get_Length(); };
    // The records decode as follows. The 14 bytes are tag 5 and 13 more, one byte over a 12-byte
    // vector. The int record is 01 07 00 00 00, a fitting length for a float, so only the tag can
    // refuse it. The large bool count is 0x000186a0 = 100000 with a single byte of bits behind it,
    // the negative one is -1, and the short bool record has 3 bytes where tag and count need 5.
    // The float record read as bools is tag 0 with 1.0 and 2.0.
    const struct
    {
        const char* name;
        // In the text cases the header "AwEAAg==" promises 1 + 0 + 2 = 3 units. The first has no
        // separator to end the header, the second supplies only "ab", and "AAEAAg==" has the same
        // lengths behind tag 0, that of floats.
        const char* stored;
        Getter read;
        // The full expected message. A wrong tag puts the key first and ends with the type that
        // was asked for; the other messages end with the key.
        std::string error;
    } cases[] = {
        {"an empty text", "", floats, std::string(EncryptedPrefsValues::kBadLength) + "k"},
        {"a 14-byte record read as 3D vectors", "BQAAAAAAAAAAAAAAAAA=", vectors3,
         std::string(EncryptedPrefsValues::kBadLength) + "k"},
        {"an int record read as floats", "AQcAAAA=", floats,
         std::string("k") + EncryptedPrefsValues::kWrongTagLead + "Float"},
        {"not Base64", "**", floats, std::string(EncryptedPrefsValues::kNotBase64) + "k"},
        {"a bool count beyond its bits", "AqCGAQD/", bools, std::string(EncryptedPrefsValues::kBadBoolCount) + "k"},
        {"a negative bool count", "Av//////", bools, std::string(EncryptedPrefsValues::kBadBoolCount) + "k"},
        {"a short bool record", "AgEA", bools, std::string(EncryptedPrefsValues::kBadLength) + "k"},
        {"a float record read as bools", "AAAAgD8AAABA", bools,
         std::string("k") + EncryptedPrefsValues::kWrongTagLead + "Bool"},
        {"a text record without separator", "AwEAAg==abc", texts,
         std::string(EncryptedPrefsValues::kBadTextRecord) + "k"},
        {"a text record shorter than its header", "AwEAAg==|ab", texts,
         std::string(EncryptedPrefsValues::kBadTextRecord) + "k"},
        {"a text header of another tag", "AAEAAg==|abc", texts,
         std::string("k") + EncryptedPrefsValues::kWrongTagLead + "String"},
        {"a text header that is not Base64", "A*EAAg==|abc", texts,
         std::string(EncryptedPrefsValues::kNotBase64) + "k"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The text goes through the ordinary SetString, so decryption succeeds and what fails is
        // the check of the record.
        EncryptedPrefs::SetString(Text("k"), Text(c.stored));
        const int before = Errors();
        const int namedBefore = ErrorsNaming(c.error);
        EXPECT_EQ(c.read(), 0);
        // Both differences being 1 shows that the single error logged is the expected one.
        EXPECT_EQ(Errors() - before, 1);
        EXPECT_EQ(ErrorsNaming(c.error) - namedBefore, 1);
        EXPECT_TRUE(EncryptedPrefs::HasKey(Text("k"))) << "a damaged record is left as it is";
    }
}

TEST_F(EncryptedPrefsValuesTest, EmptyArraysAreRefusedAndLeaveTheEarlierRecord)
{
    // The four refused writes all aim at this int record, so a write that slipped through would
    // change its type or its contents.
    ASSERT_TRUE(EncryptedPrefsValues::SetIntArray(Text("scores"), ArrayOf<int32_t>({4})));
    const struct
    {
        const char* tag;
        std::function<bool()> write;
    } cases[] = {
        {"Int", [] { return EncryptedPrefsValues::SetIntArray(Text("scores"), corvane::Array<int32_t>::New(0)); }},
        {"Float", [] { return EncryptedPrefsValues::SetFloatArray(Text("scores"), corvane::Array<float>::New(0)); }},
        {"Bool", [] { return EncryptedPrefsValues::SetBoolArray(Text("scores"), corvane::Array<bool>::New(0)); }},
        {"String",
         [] { return EncryptedPrefsValues::SetStringArray(Text("scores"), corvane::Array<corvane::String*>::New(0)); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tag);
        EXPECT_FALSE(c.write());
        // The message contains the type name and so differs from case to case, which is why a
        // total of 1 works here without a count taken before.
        EXPECT_EQ(ErrorsNaming(std::string(EncryptedPrefsValues::kEmptyArrayLead) + c.tag +
                               EncryptedPrefsValues::kEmptyArrayTail + "scores"),
                  1);
    }
    EXPECT_THAT(VectorOf(EncryptedPrefsValues::GetIntArray(Text("scores"))), ElementsAre(4));
}

TEST_F(EncryptedPrefsValuesTest, TheRecordStepsCountElementsByWidth)
{
    int reads = 0;
    ASSERT_TRUE(EncryptedPrefsValues::SetIntArray(Text("ints"), ArrayOf<int32_t>({1, 2, 3})));
    EXPECT_EQ(RecordOf("ints")[0], 1);
    std::vector<int32_t> ints;
    // The number after the tag is the width, in four-byte components, of one element. The callback
    // runs once for each element and has to read exactly that many components: 12 bytes at width 1
    // make three calls.
    EncryptedPrefsValues::ReadArrayRecord<int32_t>(Text("ints"), ints, ArrayTypeTag::Int, 1,
                                                   [&](std::vector<int32_t>& target, corvane::Array<uint8_t>* record) {
                                                       ++reads;
                                                       // ReadInt takes no index, yet the three calls yield
                                                       // 1, 2 and 3, so each read goes on where the last
                                                       // one stopped.
                                                       target.push_back(EncryptedPrefsValues::ReadInt(record));
                                                   });
    EXPECT_EQ(reads, 3);
    EXPECT_THAT(ints, ElementsAre(1, 2, 3));

    // 1 + 24 bytes: two elements of width 3; width 4 leaves 8 bytes over.
    StoreRecord("block", LittleEndianFloats({1, 2, 3, 4, 5, 6}, 5));
    std::vector<float> threes;
    EncryptedPrefsValues::ReadArrayRecord<float>(Text("block"), threes, ArrayTypeTag::Vector3, 3,
                                                 [](std::vector<float>& target, corvane::Array<uint8_t>* record) {
                                                     // Reading three components per call over two calls
                                                     // uses up the 24 bytes exactly.
                                                     for (int component = 0; component < 3; ++component)
                                                         target.push_back(EncryptedPrefsValues::ReadFloat(record));
                                                 });
    EXPECT_THAT(threes, ElementsAre(1, 2, 3, 4, 5, 6));
    // The marker value shows whether a refused read clears or extends the target.
    std::vector<float> fours{99.0f};
    // The length is checked against the width before the first callback, so a record that does not
    // divide evenly delivers no elements at all, not even the one that would fit.
    EncryptedPrefsValues::ReadArrayRecord<float>(Text("block"), fours, ArrayTypeTag::Vector3, 4,
                                                 [](std::vector<float>&, corvane::Array<uint8_t>*) {
                                                     ADD_FAILURE() << "no element of a block that does not fit";
                                                 });
    EXPECT_THAT(fours, ElementsAre(99.0f));
    EXPECT_EQ(ErrorsNaming(std::string(EncryptedPrefsValues::kBadLength) + "block"), 1);

    // An absent key leaves the target untouched and logs nothing.
    EncryptedPrefsValues::ReadArrayRecord<float>(Text("absent"), fours, ArrayTypeTag::Float, 1,
                                                 [](std::vector<float>&, corvane::Array<uint8_t>*) {});
    EXPECT_THAT(fours, ElementsAre(99.0f));
    // The one error is still that of the width 4 read.
    EXPECT_EQ(Errors(), 1);
}

TEST_F(EncryptedPrefsValuesTest, AbsentKeysGiveEmptyOrFilledDefaultArrays)
{
    // Without a default value and count, an absent key gives an array of length 0 and not null, so
    // callers can ask for its length directly.
    EXPECT_EQ(EncryptedPrefsValues::GetFloatArray(Text("none"))->get_Length(), 0);
    EXPECT_EQ(EncryptedPrefsValues::GetBoolArray(Text("none"))->get_Length(), 0);
    EXPECT_EQ(EncryptedPrefsValues::GetStringArray(Text("none"))->get_Length(), 0);
    // The value comes first and the count second: 7 repeated three times.
    EXPECT_THAT(VectorOf(EncryptedPrefsValues::GetIntArray(Text("none"), 7, 3)), ElementsAre(7, 7, 7));
    EXPECT_THAT(VectorOf(EncryptedPrefsValues::GetBoolArray(Text("none"), true, 2)), ElementsAre(true, true));
    auto* colors = EncryptedPrefsValues::GetColorArray(Text("none"), Color(1, 0, 0, 1), 2);
    ASSERT_EQ(colors->get_Length(), 2);
    EXPECT_EQ(colors->Data()[1].r, 1.0f);
    auto* texts = EncryptedPrefsValues::GetStringArray(Text("none"), Text("?"), 1);
    ASSERT_EQ(texts->get_Length(), 1);
    EXPECT_EQ(Utf8(texts->Data()[0]), "?");
    // An absent key is an ordinary case, unlike a damaged record, and logs no error.
    EXPECT_EQ(Errors(), 0);

    EncryptedPrefsValues::SetIntArray(Text("scores"), ArrayOf<int32_t>({5}));
    // A stored record wins over the default entirely: its own length of 1 holds, and it is not
    // filled up to 3.
    EXPECT_THAT(VectorOf(EncryptedPrefsValues::GetIntArray(Text("scores"), 7, 3)), ElementsAre(5));
    EncryptedPrefsValues::ShowArrayType(Text("scores"));
    bool shown = false;
    // ShowArrayType reports through the log, so the loop looks for an entry with exactly the
    // composed message, whatever its severity.
    for (const auto& entry : m_Log->Entries())
        shown = shown || entry.message == std::string(EncryptedPrefsValues::kShowLead) + "scores" +
                                              EncryptedPrefsValues::kShowMiddle + "Int" +
                                              EncryptedPrefsValues::kShowTail;
    EXPECT_TRUE(shown);
}
}
