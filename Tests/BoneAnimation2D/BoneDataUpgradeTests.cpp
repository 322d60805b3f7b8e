#include "BoneAnimation2D/BoneAnimationData.h"
#include "BoneAnimation2D/BoneColliderShape.h"
#include "BoneAnimation2D/BoneKeyframe.h"
#include "BoneAnimation2D/ClipData.h"
#include "BoneAnimation2D/TextureAtlas.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/BoneCharacterTestSupport.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bone_data_upgrade_tests
{
using KestrumEngine::Color;

// The first version of the stored layout each upgrade step reads.
enum UpgradeStep
{
    kLegacyPositions = 0,
    kBoneTints = 2,
    kColorKeys = 3,
    kScaleKeys = 4,
    kTrackFlags = 5,
    kBoneActivity = 6,
    kColliderTags = 7,
};

// The fixture character as an older layout stored it: the idle body's keyframe at 5 holds its
// place in the legacy 2D position (x not keyed) over a stale 3D one, the body is tinted, the
// attack's head keys a red colour at 3, the arm a doubled scale at 6, the idle head's track is
// off, the head inactive, the guard collider tagged, the base colour weighs nothing, and the idle
// head has a keyframe at frame -2. The atlas the arm names is stored at version 0, and a second
// one, named at the head's frame 3 without being keyed, too.
class BoneDataUpgradeTest : public kestrum::test::GameFixture
{
protected:
    void MakeStoredCharacter(int32_t version)
    {
        m_Atlas = Keep(kestrum::test::MakeFixtureAtlas());
        m_Atlas->atlasVersion = 0;
        m_Unkeyed = Keep(kestrum::test::MakeFixtureAtlas());
        m_Unkeyed->atlasVersion = 0;
        m_Character = Keep(kestrum::test::MakeFixtureCharacter(m_Atlas));
        m_Character->dataVersion = version;

        BoneKeyframe* bob = Idle()->GetKeyframe(1, 5);
        bob->legacyPosition = Vector2Key::New(7.0f, 9.0f);
        bob->legacyPosition->xKeyed = false;
        bob->legacyPosition->yIn = 0.25f;
        bob->legacyPosition->yMode = 3.0f;
        bob->position = Vector3Key::New(1.0f, 2.0f, 3.0f);
        bob->position->zIn = 0.5f;
        BoneKeyframe* start = Idle()->GetKeyframe(1, 0);
        start->legacyPosition = Vector2Key::New(0.0f, 0.0f);
        start->legacyPosition->xKeyed = start->legacyPosition->yKeyed = false;
        start->position = Vector3Key::New(1.0f, 2.0f, 3.0f);

        m_Character->bones->get_Item(1)->color = BoneColor::New(0.5f, Color{1.0f, 0.0f, 0.0f, 1.0f});
        BoneKeyframe* blush = Attack()->GetKeyframe(2, 3);
        blush->color = ColorKey::New(1.0f, 0.0f, 0.0f, 1.0f);
        blush->color->blendWeight = 0.7f;
        blush->color->rIn = 0.3f;
        blush->atlas = m_Unkeyed;
        Attack()->GetKeyframe(3, 6)->scale = Vector3Key::New(2.0f, 2.0f, 2.0f);
        Idle()->GetTrack(2)->enabled = false;
        m_Character->bones->get_Item(2)->active = false;
        m_Character->baseColorWeight = 0.0f;

        BoneKeyframe* early = BoneKeyframe::New(2, BoneKeyframe::kKeyEverything);
        early->frame = -2;
        Idle()->GetTrack(2)->keyframes->Insert(0, early);
    }
    void TearDown() override
    {
        for (KestrumEngine::Object* asset : m_Assets)
            KestrumEngine::Object::DestroyImmediate(asset);
        GameFixture::TearDown();
    }
    template<class T>
    T* Keep(T* asset)
    {
        m_Assets.push_back(asset);
        return asset;
    }
    ClipData* Idle() { return m_Character->clips->get_Item(0); }
    ClipData* Attack() { return m_Character->clips->get_Item(1); }

    TextureAtlas* m_Atlas = nullptr;
    TextureAtlas* m_Unkeyed = nullptr;
    BoneAnimationData* m_Character = nullptr;
    std::vector<KestrumEngine::Object*> m_Assets;
};

struct UpgradeRow
{
    int32_t stored;
    bool changed;
    int32_t after;
    // The first step that runs; every later one runs too. -1: none.
    int32_t firstStep;
};

TEST_F(BoneDataUpgradeTest, EachStoredVersionRunsItsStepAndEveryLaterOne)
{
    const std::vector<UpgradeRow> rows = {
        {0, true, 8, kLegacyPositions},
        {1, false, 1, -1},
        {2, true, 8, kBoneTints},
        {3, true, 8, kColorKeys},
        {4, true, 8, kScaleKeys},
        {5, true, 8, kTrackFlags},
        {6, true, 8, kBoneActivity},
        {7, true, 8, kColliderTags},
        {8, false, 8, -1},
        {9, false, 9, -1},
    };
    for (const UpgradeRow& row : rows)
    {
        SCOPED_TRACE("stored at version " + std::to_string(row.stored));
        MakeStoredCharacter(row.stored);
        const auto ran = [&](int32_t step) { return row.firstStep != -1 && row.firstStep <= step; };

        EXPECT_EQ(m_Character->Upgrade(), row.changed);
        EXPECT_EQ(m_Character->dataVersion, row.after);

        ClipData* idle = Idle();
        Vector3Key* bob = idle->GetKeyframe(1, 5)->position;
        Vector3Key* start = idle->GetKeyframe(1, 0)->position;
        if (ran(kLegacyPositions))
        {
            EXPECT_EQ(std::vector<float>({bob->x, bob->y, bob->z, bob->yIn, bob->yMode, bob->zIn}),
                      std::vector<float>({7.0f, 9.0f, 0.0f, 0.25f, 3.0f, 0.0f}));
            EXPECT_EQ(std::vector<bool>({bob->xKeyed, bob->yKeyed, bob->zKeyed}),
                      std::vector<bool>({false, true, false}));
            EXPECT_EQ(std::vector<bool>({start->xKeyed, start->yKeyed, start->zKeyed}), std::vector<bool>(3, true))
                << "at frame 0 everything is keyed";
        }
        else
        {
            EXPECT_EQ(std::vector<float>({bob->x, bob->y, bob->z}), std::vector<float>({1.0f, 2.0f, 3.0f}));
        }
        BoneColor* tint = m_Character->bones->get_Item(1)->color;
        EXPECT_EQ(tint->weight, ran(kBoneTints) ? 0.0f : 0.5f);
        EXPECT_EQ(tint->color, ran(kBoneTints) ? Color::get_white() : Color(1.0f, 0.0f, 0.0f, 1.0f));
        ColorKey* blush = Attack()->GetKeyframe(2, 3)->color;
        EXPECT_EQ(std::vector<float>({blush->g, blush->blendWeight, blush->rIn}),
                  ran(kColorKeys) ? std::vector<float>({1.0f, 0.0f, 0.0f}) : std::vector<float>({0.0f, 0.7f, 0.3f}));
        EXPECT_EQ(blush->keyed, !ran(kColorKeys)) << "after the step only frame 0 keys a colour";
        EXPECT_TRUE(Attack()->GetKeyframe(2, 0)->color->keyed);
        EXPECT_EQ(m_Character->baseColorWeight, ran(kColorKeys) ? 1.0f : 0.0f);
        Vector3Key* swing = Attack()->GetKeyframe(3, 6)->scale;
        EXPECT_EQ(swing->x, ran(kScaleKeys) ? 1.0f : 2.0f);
        EXPECT_EQ(swing->xKeyed, !ran(kScaleKeys));
        EXPECT_EQ(idle->GetTrack(2)->enabled, ran(kTrackFlags));
        EXPECT_EQ(m_Character->bones->get_Item(2)->active, ran(kBoneActivity));
        EXPECT_EQ(Attack()->GetKeyframe(1, 4)->collider->tag->ToUtf8(), ran(kColliderTags) ? "" : "guard");

        // Whatever the version: negative frames go, and the keyed atlases are upgraded.
        EXPECT_EQ(idle->GetTrack(2)->keyframes->get_Item(0)->frame, 0);
        EXPECT_EQ(idle->GetTrack(2)->keyframes->get_Count(), 1);
        EXPECT_EQ(m_Atlas->atlasVersion, TextureAtlas::kCurrentVersion);
        EXPECT_EQ(m_Unkeyed->atlasVersion, 0) << "an atlas a keyframe holds without keying it is not in use";
    }
}

TEST_F(BoneDataUpgradeTest, AnUpgradedAssetUpgradesNoFurther)
{
    MakeStoredCharacter(0);
    EXPECT_TRUE(m_Character->Upgrade());
    m_Character->bones->get_Item(2)->active = false;
    EXPECT_FALSE(m_Character->Upgrade());
    EXPECT_FALSE(m_Character->bones->get_Item(2)->active);
}
}
