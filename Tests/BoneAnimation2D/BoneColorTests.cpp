/*
 * Checks bone colours at two levels: a BoneColorFlash stepped by hand with explicit times, and a
 * rig whose player writes colours into its quad colour array and its mesh. In the rig tests a
 * flash moves on only when the fake loop runs frames, so each expectation belongs to a known
 * moment of the flash. Colours are compared as text in whole hundredths, which hides float and
 * byte rounding.
 */
#include "BoneAnimation2D/BoneAnimationPlayer.h"
#include "BoneAnimation2D/BoneColorFlash.h"
#include "BoneAnimation2D/BoneColorUpdater.h"
#include "BoneAnimation2D/BoneData.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "Tests/Support/BoneRigTestSupport.h"
#include "Tests/Support/FakePlayerLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace bone_color_tests
{
using KestrumEngine::Color;

constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

std::string Text(Color c)
{
    // Rounding to hundredths lets a byte colour match its float source: 0.5 stored as 127 or 128
    // of 255 reads back as 0.498 or 0.502, and both give "50".
    auto part = [](float value) { return std::to_string(static_cast<int>(std::lround(value * 100.0f))); };
    return part(c.r) + "," + part(c.g) + "," + part(c.b) + "," + part(c.a);
}

struct FlashRow
{
    const char* what;
    // A count of full cycles; 0 runs none and -1 runs until Stop.
    int repeat;
    // Seconds for one cycle, not for the whole flash.
    float duration;
    // Whether the flash runs after the start, then after each step of 0.25 s.
    std::vector<bool> activeAfterSteps;
    Color endColor;
};

TEST(BoneColorFlashTest, AFlashRunsItsCyclesAndEndsOnItsToColour)
{
    // Two cycles of 0.5 s last 1 s, so the flash is still active after three steps of 0.25 s and
    // over at the fourth.
    const std::vector<FlashRow> rows = {
        {"two cycles of half a second", 2, 0.5f, {true, true, true, true, false}, kBlue},
        {"no cycle", 0, 0.5f, {false}, kBlue},
        {"until stopped", -1, 0.5f, {true, true, true, true, true, true, true}, kBlue},
        {"cycles of no length", 1, 0.0f, {false}, kBlue},
        {"no cycle of no length", 0, 0.0f, {false}, kBlue},
    };
    for (const FlashRow& row : rows)
    {
        BoneColorFlash* flash = BoneColorFlash::New();
        flash->Start(row.repeat, true, kRed, 0.0f, kBlue, 1.0f, row.duration, kWhite, 0.0f);
        // The first entry is the state straight after Start, before any time has passed, so the
        // loop begins at step 1.
        std::vector<bool> active = {flash->IsActive()};
        for (size_t step = 1; step < row.activeAfterSteps.size(); ++step)
            active.push_back(flash->Update(0.25f));
        EXPECT_EQ(active, row.activeAfterSteps) << row.what;
        // Only the endless row gets here still active; once stopped it must also evaluate to the
        // to colour.
        if (flash->IsActive())
            flash->Stop();
        flash->Evaluate();
        EXPECT_EQ(Text(flash->currentColor), Text(row.endColor)) << row.what;
        // With a duration of 0, dividing time by duration would give NaN, so the zero-length rows
        // must settle on the full to weight instead.
        EXPECT_FALSE(std::isnan(flash->currentWeight)) << row.what;
        EXPECT_EQ(flash->currentWeight, 1.0f) << row.what;
    }
}

TEST(BoneColorFlashTest, HalfWayThroughACycleIsHalfWayBetweenTheColours)
{
    BoneColorFlash* flash = BoneColorFlash::New();
    flash->Start(1, false, kRed, 0.0f, kBlue, 1.0f, 1.0f, kWhite, 0.0f);
    flash->Update(0.5f);
    // Red to blue at 0.5 s of 1 s gives 0.5 red and 0.5 blue; alpha is 1 at both ends and stays
    // there.
    EXPECT_EQ(Text(flash->currentColor), "50,0,50,100");
    EXPECT_EQ(flash->currentWeight, 0.5f);
}

class BoneColorTest : public kestrum::test::BoneRigTest
{
protected:
    void SetUp() override
    {
        BoneRigTest::SetUp();
        m_Player = MakeSetUpRig({{0, 1}, {0, 2}});
    }
    void TearDown() override
    {
        // The mesh is reached through the player, so it goes before the base class tears the rig
        // down.
        KestrumEngine::Object::DestroyImmediate(m_Player->mesh);
        BoneRigTest::TearDown();
    }
    // Each bone owns four colours in a row. This reads the last corner (index 7 for bone 1) while
    // MeshColor reads the first (index 4), so a test using both notices a quad that is only partly
    // coloured.
    std::string QuadColor(int bone) { return Text((*m_Player->colors)[4 * bone + 3]); }
    std::string MeshColor(int bone)
    {
        auto* colors = m_Player->mesh->get_colors32();
        const KestrumEngine::Color32 corner = (*colors)[4 * bone];
        return Text(Color{corner.r / 255.0f, corner.g / 255.0f, corner.b / 255.0f, corner.a / 255.0f});
    }
    static corvane::String* Name(const char* text) { return corvane::String::New(text); }

    BoneAnimationPlayer* m_Player = nullptr;
};

TEST_F(BoneColorTest, ARequestedColourBlendsFromTheBaseByItsClampedWeight)
{
    m_Player->SetBlendBaseColor(kGrey);
    struct Row
    {
        Color color;
        float weight;
        const char* shown;
        float kept;
    };
    // Blue at weight 0.5 over the grey base gives 0.25, 0.25, 0.75. Weights outside 0 to 1 are
    // clamped before they are stored, so 1.5 is kept as 1 and -1 as 0.
    const std::vector<Row> rows = {
        {kRed, 1.5f, "100,0,0,100", 1.0f},
        {kRed, 0.0f, "50,50,50,100", 0.0f},
        {kBlue, 0.5f, "25,25,75,100", 0.5f},
        {kBlue, -1.0f, "50,50,50,100", 0.0f},
    };
    // The rows share one rig, so each request follows the last one. The final row returns to plain
    // grey, which shows that blending starts from the base colour and not from the colour shown
    // before.
    for (const Row& row : rows)
    {
        m_Player->SetBoneColor(Name("b1"), row.color, row.weight);
        EXPECT_EQ(QuadColor(1), row.shown) << row.shown;
        EXPECT_EQ(MeshColor(1), row.shown) << row.shown;
        EXPECT_EQ((*m_Player->boneColors)[1]->weight, row.kept) << row.shown;
    }
    EXPECT_EQ(QuadColor(0), "100,100,100,100") << "the other bone keeps its colour";
    // The rig has no bone of this name; the line passes if the call simply returns.
    m_Player->SetBoneColor(Name("tail"), kRed, 1.0f);
}

TEST_F(BoneColorTest, TheSameColourTwiceReachesTheQuadOnce)
{
    m_Player->SetBoneColor(Name("b0"), kRed, 1.0f);
    (*m_Player->colors)[3] = kGrey;
    // Grey was put straight into the corner QuadColor reads, so it survives only if this repeated
    // request writes nothing.
    m_Player->SetBoneColor(Name("b0"), kRed, 1.0f);
    EXPECT_EQ(QuadColor(0), Text(kGrey)) << "an unchanged colour is not written again";
    m_Player->SetBoneColor(Name("b0"), kBlue, 1.0f);
    EXPECT_EQ(QuadColor(0), Text(kBlue));
}

TEST_F(BoneColorTest, AFlashRunsOnTheFrameClockAndEndsOnTheSavedOrTheToColour)
{
    for (bool restore : {true, false})
    {
        m_Player->ResetAllBoneColors();
        // Two cycles of 0.5 s. A frame of the loop advances 0.25 s, so the flash ends on the
        // fourth frame.
        m_Player->FlashBoneColor(Name("b1"), kRed, 1.0f, kBlue, 1.0f, 0.5f, 2, restore);
        EXPECT_EQ(QuadColor(1), Text(kRed)) << "the from colour at once";
        m_Loop->RunFrames(1);
        EXPECT_EQ(QuadColor(1), "50,0,50,100") << "half way through the first cycle";
        m_Loop->RunFrames(1);
        EXPECT_EQ(QuadColor(1), Text(kRed)) << "the second cycle begins";
        m_Loop->RunFrames(2);
        EXPECT_EQ(QuadColor(1), restore ? Text(kWhite) : Text(kBlue)) << restore;
        // One frame past the end must not change the colour again.
        m_Loop->RunFrames(1);
        EXPECT_EQ(QuadColor(1), restore ? Text(kWhite) : Text(kBlue)) << "ended: " << restore;
    }
    EXPECT_EQ(BoneColorUpdater::Count(), 1);
}

TEST_F(BoneColorTest, ASecondFlashSavesTheColourFromBeforeTheFirst)
{
    m_Player->FlashBoneColor(Name("b0"), kRed, 1.0f, kBlue, 1.0f, 1.0f, -1, true);
    m_Loop->RunFrames(1);
    m_Player->FlashBoneColor(Name("b0"), kGrey, 1.0f, kBlue, 1.0f, 1.0f, -1, true);
    // One frame into the first flash the bone shows a mix of red and blue. Saving that mix would
    // make the restore leave it tinted, so the white from before the first flash has to be carried
    // over.
    EXPECT_EQ(Text((*m_Player->colorFlashes)[0]->savedColor), Text(kWhite));
    m_Loop->RunFrames(6);
    EXPECT_TRUE((*m_Player->colorFlashes)[0]->IsActive()) << "endless until stopped";
    // Stopping restores the saved colour at once, without another frame.
    m_Player->StopAllColorFlashes();
    EXPECT_EQ(QuadColor(0), Text(kWhite));
    EXPECT_FALSE((*m_Player->colorFlashes)[0]->IsActive());
}

TEST_F(BoneColorTest, AFlashOfNoCyclesLeavesTheBoneAlone)
{
    m_Player->FlashBoneColor(Name("b0"), kRed, 1.0f, kBlue, 1.0f, 0.5f, 0, true);
    EXPECT_EQ(QuadColor(0), Text(kWhite));
    // The flash itself already stands at its to colour, although nothing of it reached the quad.
    EXPECT_EQ(Text((*m_Player->colorFlashes)[0]->currentColor), Text(kBlue));
}

TEST_F(BoneColorTest, TheUpdaterKeepsEachPlayerOnceAndSkipsPlayersWithColoursOff)
{
    BoneColorUpdater::Register(m_Player);
    EXPECT_EQ(BoneColorUpdater::Count(), 1);
    m_Player->colorUpdatesEnabled = false;
    m_Player->FlashBoneColor(Name("b0"), kRed, 1.0f, kBlue, 1.0f, 0.5f, 1, true);
    // Three frames cover 0.75 s, more than the 0.5 s flash, so a running updater would have
    // restored white by now. The from colour is still written when the flash starts.
    m_Loop->RunFrames(3);
    EXPECT_EQ(QuadColor(0), Text(kRed)) << "no colour step ran";
    m_Player->set_enabled(false);
    EXPECT_EQ(BoneColorUpdater::Count(), 0);
}
}
