/*
 * Runs one test body over three key-value back ends, so that the store above them can swap one for
 * another. Each maker struct gives the typed test a uniform Make function, and the test then sees
 * only the IKeyValueBackend interface.
 */
#include "Game/Base/SaveData/DictionaryBackend.h"
#include "Game/Base/SaveData/PlayerPrefsBackend.h"
#include "Tests/Game/Base/SaveData/SaveDataTestSupport.h"

#include <gtest/gtest.h>

// What the key-value store relies on of every back end, run over each of them and the test double.

namespace
{
using namespace savedata::test;

struct PreferencesMaker
{
    static IKeyValueBackend* Make() { return PlayerPrefsBackend::New(); }
};
struct DictionaryMaker
{
    // Starts from a new, empty set of entries.
    static IKeyValueBackend* Make() { return DictionaryBackend::New(DictionaryBackend::Entries::New()); }
};
struct RecordingMaker
{
    static IKeyValueBackend* Make() { return RecordingBackend::New(); }
};

// The parameter is a maker and not a back end, because the back ends are created with different
// arguments.
template<class Maker>
class BackendContractTest : public SaveDataTest
{
};

using Makers = ::testing::Types<PreferencesMaker, DictionaryMaker, RecordingMaker>;
TYPED_TEST_SUITE(BackendContractTest, Makers);

TYPED_TEST(BackendContractTest, AbsentKeysGiveTheDefaultAndWrittenValuesReadBack)
{
    IKeyValueBackend* backend = TypeParam::Make();
    // The defaults here are neither zero nor empty, so a back end that ignored them would fail.
    // The store must hold none of these keys yet.
    EXPECT_EQ(backend->GetInt(Text("gems"), -3), -3);
    EXPECT_EQ(backend->GetFloat(Text("volume"), 0.75f), 0.75f);
    EXPECT_EQ(Utf8(backend->GetString(Text("name"), Text("none"))), "none");
    EXPECT_TRUE(backend->GetBool(Text("music"), true));

    backend->SetInt(Text("gems"), 12);
    backend->SetFloat(Text("volume"), 0.5f);
    backend->SetString(Text("name"), Text("Ada"));
    backend->SetBool(Text("music"), false);
    backend->Save();
    // The default passed differs from the stored value, so a lost write cannot pass as a read.
    EXPECT_EQ(backend->GetInt(Text("gems"), 0), 12);
    EXPECT_EQ(backend->GetFloat(Text("volume"), 0.0f), 0.5f);
    EXPECT_EQ(Utf8(backend->GetString(Text("name"), nullptr)), "Ada");
    EXPECT_FALSE(backend->GetBool(Text("music"), true));

    backend->SetInt(Text("gems"), 13);
    EXPECT_EQ(backend->GetInt(Text("gems"), 0), 13);
    backend->DeleteKey(Text("gems"));
    // Deleting a key that was never written must do no harm.
    backend->DeleteKey(Text("never"));
    EXPECT_EQ(backend->GetInt(Text("gems"), -1), -1);
    backend->SetInt(Text("gems"), 13);
    EXPECT_EQ(backend->GetInt(Text("gems"), -1), 13) << "a value written again after a delete is stored";
}
}
