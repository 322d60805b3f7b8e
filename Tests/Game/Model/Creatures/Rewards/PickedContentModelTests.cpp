/*
 * Checks a model that remembers picked ids in memory and moves them to its store only on Write. A
 * fresh model on the same store knows nothing until Load, which lets the tests tell memory from
 * stored data.
 */
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Rewards/PickedContentModel.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

namespace
{
class PickedContentModelTest : public kestrum::test::GameFixture
{
protected:
    // Each call gives a separate model on the shared local store, so ids can pass between two
    // models through the store alone.
    PickedContentModel* NewModel() { return FeatureModel::Create<PickedContentModel>(m_LocalStore, false); }
};

TEST_F(PickedContentModelTest, PickedIdsReachTheStoreWithTheWriteAndComeBackWithTheLoad)
{
    PickedContentModel* model = NewModel();
    model->Set(3);
    model->Set(7);
    EXPECT_TRUE(model->Contains(3));
    EXPECT_FALSE(model->Contains(5));
    EXPECT_FALSE(NewModel()->Contains(3)) << "kept in memory until written";

    model->Write();
    PickedContentModel* loaded = NewModel();
    loaded->Load();
    for (int32_t id : {3, 7})
        EXPECT_TRUE(loaded->Contains(id)) << id;
    EXPECT_FALSE(loaded->Contains(5));

    // Delete empties the loaded model at once and the store too, so a later load finds neither id.
    loaded->Delete();
    EXPECT_FALSE(loaded->Contains(3));
    PickedContentModel* afterDelete = NewModel();
    afterDelete->Load();
    EXPECT_FALSE(afterDelete->Contains(7)) << "deleted from the store too";
}

TEST_F(PickedContentModelTest, TheProgressKeepsItsPickedContentOnThisDevicesStore)
{
    PlayerProgress* progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
    progress->get_PickedContent()->Set(11);
    progress->get_PickedContent()->Write();
    PickedContentModel* again = NewModel();
    again->Load();
    EXPECT_TRUE(again->Contains(11));
}
}
