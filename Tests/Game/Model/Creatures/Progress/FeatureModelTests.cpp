/*
 * Pins down the life cycle of a FeatureModel: when it initialises and releases, which store it
 * falls back to, how it holds its owner, and how requests to save are merged. Small test models
 * write a line such as "late Load" to the shared Calls() list when a hook runs, so counts and
 * order can be compared; the fixture empties that list before each test. Timing is measured in
 * frames of the fixture's loop, and garbage collection is forced where lifetime is the question.
 */
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Platform/Corvane/String.h"
#include "Tests/Game/Model/Creatures/Progress/ProgressTestModels.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using namespace ProgressTestModels;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class FeatureModelTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        Calls().clear();
    }
    // Matches whole lines, so the caller passes the model's name and the hook together, as in
    // "eager Initialise".
    static int CountCalls(const std::string& call)
    {
        return static_cast<int>(std::count(Calls().begin(), Calls().end(), call));
    }
};

// An ordinary model initialises while it is made, a late one waits to be asked, and a passive one
// refuses even when asked. The table crosses these with an explicit request.
TEST_F(FeatureModelTest, InitialisesAtMostOnceAndOnlyWhenNotPassive)
{
    struct Case
    {
        const char* name;
        bool passive;
        bool late;
        bool explicitInitialise;
        bool initialised;
    };
    const Case cases[] = {
        {"eager", false, false, false, true},
        {"eager twice", false, false, true, true},
        {"passive", true, false, false, false},
        {"passive asked", true, false, true, false},
        {"late", false, true, false, false},
        {"late asked", false, true, true, true},
        {"late passive asked", true, true, true, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        Calls().clear();
        NotingModel* model = test.late ? NotingModel::Make<LateModel>(test.name, m_ProgressStore, test.passive)
                                       : NotingModel::Make(test.name, m_ProgressStore, test.passive);
        if (test.explicitInitialise)
        {
            // Asked twice on purpose: for a late model the second call must do nothing, and for an
            // eager one both must, since it is initialised already.
            model->InitialiseOnce();
            model->InitialiseOnce();
        }
        EXPECT_EQ(model->get_Initialised(), test.initialised);
        EXPECT_EQ(CountCalls(std::string(test.name) + " Initialise"), test.initialised ? 1 : 0);
        // Destroying the model releases only what was initialised.
        model->Finalize();
        EXPECT_EQ(CountCalls(std::string(test.name) + " Release"), test.initialised ? 1 : 0);
    }
}

// The late model initialises from inside its first Load, after that call is noted, and the second
// Load doesn't repeat it.
TEST_F(FeatureModelTest, ALateModelInitialisesFromItsOwnCall)
{
    LateModel* model = NotingModel::Make<LateModel>("late", m_ProgressStore, false);
    EXPECT_THAT(Calls(), IsEmpty());
    model->Load();
    model->Load();
    EXPECT_THAT(Calls(), ElementsAre("late Load", "late Initialise", "late Load"));
}

TEST_F(FeatureModelTest, AReleaseThatRaisesPassesOnAfterTheFinalization)
{
    NotingModel* model = NotingModel::Make("raising", m_ProgressStore, false);
    model->releaseRaises = true;
    // The exception reaches the caller, and the release is noted once even though it raised.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { model->Finalize(); }), "InvalidOperationException");
    EXPECT_EQ(CountCalls("raising Release"), 1);
    // The collector finalizes it again at the end; that one must not end the test program.
    model->releaseRaises = false;
}

// Kept out of line so that the pointers to the models live in a frame that is gone by the time the
// caller collects; otherwise they could keep the models alive.
[[gnu::noinline]] void MakeDroppedModels(KeyValueStore* store, int count)
{
    for (int i = 0; i < count; ++i)
    {
        NotingModel::Make("initialised", store, false);
        NotingModel::Make<LateModel>("never", store, false);
    }
}

TEST_F(FeatureModelTest, TheCollectorReleasesOnlyInitialisedModels)
{
    MakeDroppedModels(m_ProgressStore, 40);
    Calls().clear();
    CollectEverything();
    // The exact number is left open between 1 and 40, because a stray pointer may keep some models
    // alive. For the uninitialised ones zero is exact.
    EXPECT_GT(CountCalls("initialised Release"), 0) << "dropped models are finalized";
    EXPECT_LE(CountCalls("initialised Release"), 40);
    EXPECT_EQ(CountCalls("never Release"), 0);
}

TEST_F(FeatureModelTest, WithoutAStoreTheDefaultStoreIsTaken)
{
    KeyValueStore* fallback = m_ExtraStore;
    // The registration has to come before the model is made, since the store is chosen during
    // construction.
    StoreRegistry::Register(StoreRegistry::GameStoreName(), fallback);
    NotingModel* model = NotingModel::Make("orphan", nullptr, false);
    EXPECT_EQ(model->get_Store(), fallback);
    EXPECT_EQ(ErrorsContaining(FeatureModel::kMissingStoreMessage), 1);
    model->counter = 7;
    model->Save();
    EXPECT_EQ(fallback->Get<int32_t>(corvane::String::New("orphan"), 0), 7);
    EXPECT_EQ(SavesOf(fallback).size(), 1u);
}

// No store is registered here, so the fallback finds nothing. Twelve calls on the first model
// raise, yet they log one line between them; the second model adds its own, which brings the total
// to two.
TEST_F(FeatureModelTest, WithoutAnyStoreEverySaveRaisesAndTheLossIsLoggedOnce)
{
    NotingModel* model = NotingModel::Make("lost", nullptr, false);
    EXPECT_FALSE(model->get_HasStore());
    EXPECT_EQ(ErrorsContaining(FeatureModel::kMissingStoreMessage), 1);
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        SCOPED_TRACE(attempt);
        EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { model->Save(); }), "NullReferenceException");
        EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { model->SaveStore(); }), "NullReferenceException");
        EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { model->MarkDirty(1.0f); }), "NullReferenceException");
        EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { model->DeleteSaved(); }), "NullReferenceException");
    }
    EXPECT_EQ(ErrorsContaining("The feature model NotingModel has no store"), 1) << "once per model";
    NotingModel* other = NotingModel::Make("lost too", nullptr, false);
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { other->SaveStoreWithin(0.0f); }), "NullReferenceException");
    EXPECT_EQ(ErrorsContaining("The feature model NotingModel has no store"), 2);
    EXPECT_THAT(kestrum::test::NotingDictionaryBackend::s_Saves, IsEmpty()) << "no save is claimed";
}

TEST_F(FeatureModelTest, AttachingNoOwnerKeepsThePreviousOne)
{
    NotingModel* model = NotingModel::Make("owned", m_ProgressStore, false);
    EXPECT_EQ(model->get_Progress(), nullptr);
    PlayerProgress* progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, true);
    model->Attach(progress);
    // A null owner is reported as an error and ignored, so the earlier link stays.
    model->Attach(nullptr);
    EXPECT_EQ(ErrorsContaining(FeatureModel::kMissingOwnerMessage), 1);
    EXPECT_EQ(model->get_Progress(), progress);
}

// Returns a model whose aggregate has no other holder. It is kept out of line for the same reason
// as the dropped models, so that no pointer to the aggregate lingers in the test's frame.
[[gnu::noinline]] FeatureModel* ModelOfADroppedAggregate(kestrum::test::GameFixture::Stores stores)
{
    PlayerProgress* progress = PlayerProgress::New(stores[0], stores[1], stores[2], stores[3], true);
    FeatureModel* model = progress->get_Stats();
    EXPECT_EQ(model->get_Progress(), progress);
    return model;
}

TEST_F(FeatureModelTest, TheOwnerLinkDoesNotKeepTheAggregateAlive)
{
    FeatureModel* model = ModelOfADroppedAggregate(AllStores());
    CollectEverything();
    // The link back to the owner is weak: once the aggregate is collected it reads as null, while
    // the model and its store remain usable.
    EXPECT_EQ(model->get_Progress(), nullptr);
    EXPECT_EQ(model->get_Store(), m_ProgressStore) << "the model itself is intact";
}

TEST_F(FeatureModelTest, DirtyMarksWriteAtOnceAndGiveOneSaveByTheEarliestDeadline)
{
    NotingModel* first = NotingModel::Make("first", m_ProgressStore, false);
    NotingModel* second = NotingModel::Make("second", m_ProgressStore, false);
    NotingModel* elsewhere = NotingModel::Make("elsewhere", m_LocalStore, false);
    first->counter = 1;
    // The value goes into the store at once; the argument is the longest wait in seconds before
    // the store is saved.
    first->MarkDirty(2.0f);
    EXPECT_TRUE(KeysOf(m_ProgressStore).count("first")) << "written at once";
    m_Loop->RunFrames(2); // half a second of quarter-second frames
    second->counter = 2;
    second->MarkDirty(1.0f);
    EXPECT_TRUE(KeysOf(m_ProgressStore).count("second"));
    // A wait of zero means the end of the current frame. Two frames have run, so that save falls
    // in frame 3.
    elsewhere->MarkDirty(0.0f);
    // Twelve more frames are three seconds, which passes both deadlines, so a second save left
    // over from the first request would be seen.
    m_Loop->RunFrames(12);
    EXPECT_THAT(SavesOf(m_LocalStore), ElementsAre("f3 endofframe")) << "the end of the frame it was asked in";
    const std::vector<std::string> saves = SavesOf(m_ProgressStore);
    ASSERT_EQ(saves.size(), 1u);
    // One second after the second request, which came after frame 2.
    EXPECT_TRUE(saves[0] == "f6 endofframe" || saves[0] == "f7 endofframe") << saves[0];
    EXPECT_FALSE(m_ProgressStore->get_SavePending());
}
}
