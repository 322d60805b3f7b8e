/*
 * Checks a preferences backend that keeps its values as boxed objects in a dictionary instead of
 * on the device. The fixture builds the dictionary, hands it to the backend and keeps its own
 * pointer, so a test can plant raw entries for the getters or look at what the setters left. The
 * tests cover conversion between stored types, the use of defaults, and sharing of the dictionary
 * in both directions.
 */
#include "Game/Base/SaveData/BoxedValue.h"
#include "Game/Base/SaveData/DictionaryBackend.h"
#include "Tests/Game/Base/SaveData/SaveDataTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace savedata::test;

class DictionaryBackendTest : public SaveDataTest
{
protected:
    void SetUp() override
    {
        SaveDataTest::SetUp();
        m_Entries = DictionaryBackend::Entries::New();
        m_Backend = DictionaryBackend::New(m_Entries);
    }
    DictionaryBackend::Entries* m_Entries = nullptr;
    DictionaryBackend* m_Backend = nullptr;
};

TEST_F(DictionaryBackendTest, GettersConvertWhatIsStoredOrAnswerTheDefault)
{
    m_Entries->set_Item(Text("twelve"), Text("12"));
    m_Entries->set_Item(Text("letters"), Text("abc"));
    // A null entry is present under its key, unlike "missing", so the getters convert it to 0,
    // 0.0, false or the empty text.
    m_Entries->set_Item(Text("nothing"), nullptr);
    m_Entries->set_Item(Text("seven"), BoxedValue::Box<int32_t>(7));
    m_Entries->set_Item(Text("half"), BoxedValue::Box<float>(0.5f));
    m_Entries->set_Item(Text("yes"), BoxedValue::Box<bool>(true));

    EXPECT_EQ(m_Backend->GetInt(Text("twelve"), -1), 12);
    EXPECT_EQ(m_Backend->GetInt(Text("letters"), -1), -1);
    EXPECT_EQ(m_Backend->GetInt(Text("nothing"), -1), 0) << "a stored null converts; the default is not used";
    EXPECT_EQ(m_Backend->GetInt(Text("missing"), -1), -1);
    EXPECT_EQ(m_Backend->GetInt(Text("yes"), -1), 1);
    EXPECT_EQ(Utf8(m_Backend->GetString(Text("seven"), nullptr)), "7");
    EXPECT_EQ(Utf8(m_Backend->GetString(Text("half"), nullptr)), "0.5");
    EXPECT_EQ(Utf8(m_Backend->GetString(Text("nothing"), Text("d"))), "");
    EXPECT_EQ(Utf8(m_Backend->GetString(Text("missing"), Text("d"))), "d");
    EXPECT_EQ(m_Backend->GetFloat(Text("twelve"), -1.0f), 12.0f);
    EXPECT_EQ(m_Backend->GetFloat(Text("nothing"), -1.0f), 0.0f);
    EXPECT_EQ(m_Backend->GetFloat(Text("letters"), -1.0f), -1.0f);
    EXPECT_TRUE(m_Backend->GetBool(Text("yes"), false));
    EXPECT_TRUE(m_Backend->GetBool(Text("seven"), false));
    EXPECT_FALSE(m_Backend->GetBool(Text("nothing"), true));
    // True here is the default passed in, because "abc" does not convert; the boxed 7 above is
    // true by conversion.
    EXPECT_TRUE(m_Backend->GetBool(Text("letters"), true));
}

TEST_F(DictionaryBackendTest, WritesAreSharedWithTheCreatorAndSaveKeepsNothing)
{
    m_Backend->SetInt(Text("gems"), 3);
    m_Backend->SetFloat(Text("volume"), 0.25f);
    m_Backend->SetString(Text("name"), nullptr);
    m_Backend->SetBool(Text("music"), false);
    m_Backend->Save();
    // The null text counts as an entry, so four setters make four entries.
    EXPECT_EQ(m_Entries->get_Count(), 4);
    EXPECT_EQ(BoxedValue::Unbox<int32_t>(m_Entries->get_Item(Text("gems"))), 3);
    EXPECT_EQ(m_Entries->get_Item(Text("name")), nullptr);
    EXPECT_TRUE(MemoryPlayerPrefs::Get().calls.empty()) << "nothing reaches the device";
    m_Backend->DeleteKey(Text("gems"));
    // The second call finds no such key and must pass quietly.
    m_Backend->DeleteKey(Text("gems"));
    EXPECT_FALSE(m_Entries->ContainsKey(Text("gems")));
    m_Entries->set_Item(Text("fresh"), BoxedValue::Box<int32_t>(9));
    EXPECT_EQ(m_Backend->GetInt(Text("fresh"), 0), 9);
}
}
