/*
 * Checks how a ClipData record becomes a PlayerClip and how that clip's colour keys change the
 * vertex colours of a bone's quad. A record with two keyed tracks is built by hand and put on a
 * rig from the base fixture; ApplyBoneColor then writes into the player's colors array, which is
 * read back. Colours are compared as text in whole percent, so small float errors do not count.
 */
#include "BoneAnimation2D/BoneAnimationPlayer.h"
#include "BoneAnimation2D/BoneTrack.h"
#include "BoneAnimation2D/ClipData.h"
#include "BoneAnimation2D/CurveKeyList.h"
#include "BoneAnimation2D/PlayerClip.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "Tests/Support/BoneRigTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace player_clip_color_tests
{
using KestrumEngine::Color;

std::string ColorText(Color c)
{
    // Scaling by 100 and rounding turns 0.5 into "50", and a blend that lands on 0.4999 gives the
    // same text.
    auto part = [](float value) { return std::to_string(static_cast<int>(std::lround(value * 100.0f))); };
    return part(c.r) + "," + part(c.g) + "," + part(c.b) + "," + part(c.a);
}

// Keys a track's five colour curves flat at the values, one key each.
void KeyFlatColor(BoneTrack* track, const std::vector<float>& values)
{
    // The curves are red, green, blue, alpha and weight in that order, so values needs at least
    // five entries; the loop does not check.
    corvane::Array<CurveKeyList*>* curves = track->GetColorCurves();
    for (int i = 0; i < 5; ++i)
        (*curves)[i]->AddPoint(0.0f, values[i], 0.0f, 0.0f);
}

class PlayerClipColorTest : public kestrum::test::BoneRigTest
{
protected:
    void TearDown() override
    {
        // m_Player is null when a test built no rig or has already destroyed it.
        if (m_Player != nullptr)
            KestrumEngine::Object::DestroyImmediate(m_Player->mesh);
        BoneRigTest::TearDown();
    }
    // A clip keying bone 0 red at full weight and bone 1 blue at the weight; the clip mixes and
    // only bone 0 takes part when mixing is asked for.
    static ClipData* TwoBoneClip(float blueWeight, bool mixing)
    {
        ClipData* clip = ClipData::New(corvane::String::New("flash"));
        clip->AddTrack(0);
        clip->AddTrack(1);
        // The weight of 1.5 is there to be clamped: over white, an unclamped blend would give
        // green 1 + 1.5 * (0 - 1) = -0.5 instead of 0.
        KeyFlatColor(clip->tracks->get_Item(0), {1.0f, 0.0f, 0.0f, 1.0f, 1.5f});
        KeyFlatColor(clip->tracks->get_Item(1), {0.0f, 0.0f, 1.0f, 1.0f, blueWeight});
        clip->mixingTransforms = mixing;
        clip->tracks->get_Item(0)->mix = true;
        return clip;
    }
    BoneAnimationPlayer* SetUpWithClip(ClipData* clip)
    {
        m_Player = MakeRig({{0, 1}, {0, 2}});
        // The clip is in place before SetUp runs, so setup works on a player that already has it.
        m_Player->clips = corvane::Array<PlayerClip*>::New(1);
        (*m_Player->clips)[0] = PlayerClip::New(clip);
        m_Player->SetUp();
        return m_Player;
    }
    // A bone owns four colours in a row, so bone 1 starts at index 4; the first corner stands for
    // the quad.
    std::string Quad(int bone) { return ColorText((*m_Player->colors)[4 * bone]); }

    BoneAnimationPlayer* m_Player = nullptr;
};

TEST_F(PlayerClipColorTest, AClipTakesItsRecordsValuesAndOneBoneEntryPerTrack)
{
    ClipData* data = TwoBoneClip(0.5f, true);
    data->layer = 2;
    data->framesPerSecond = 24.0f;
    PlayerClip* clip = PlayerClip::New(data);
    EXPECT_EQ(clip->name->ToUtf8(), "flash");
    EXPECT_EQ(clip->layer, 2);
    EXPECT_EQ(clip->frameRate, 24.0f);
    EXPECT_TRUE(clip->mixing);
    ASSERT_EQ(clip->bones->get_Count(), 2);
    EXPECT_EQ(clip->bones->get_Item(1)->dataBoneIndex, 1);
    EXPECT_EQ((*clip->bones->get_Item(1)->keyLists)[2]->points->get_Item(0)->value, 1.0f);
    // The record's blue key changes after the clip was made; a clip that shared the key would now
    // read 0.25.
    data->tracks->get_Item(1)->GetColorCurves();
    (*data->tracks->get_Item(1)->colorCurves)[2]->points->get_Item(0)->value = 0.25f;
    EXPECT_EQ((*clip->bones->get_Item(1)->keyLists)[2]->points->get_Item(0)->value, 1.0f) << "the keys are copied";
}

TEST_F(PlayerClipColorTest, KeyedColoursBlendOverTheRequestedOneByTheirClampedWeight)
{
    struct Row
    {
        const char* what;
        float blueWeight;
        bool mixing;
        const char* bone0;
        const char* bone1;
    };
    // At weight 0.5 blue over white gives red and green 1 + 0.5 * (0 - 1) = 0.5, while blue stays
    // 1.
    const std::vector<Row> rows = {
        {"keyed at half weight", 0.5f, false, "100,0,0,100", "50,50,100,100"},
        {"a single weight key of 0 keys nothing", 0.0f, false, "100,0,0,100", "100,100,100,100"},
        {"a bone outside the mix takes nothing", 1.0f, true, "100,0,0,100", "100,100,100,100"},
    };
    for (const Row& row : rows)
    {
        SetUpWithClip(TwoBoneClip(row.blueWeight, row.mixing));
        for (int32_t bone : {0, 1})
            m_Player->ApplyBoneColor(0, bone, 3.0f, Color{1.0f, 1.0f, 1.0f, 1.0f}, 1.0f);
        EXPECT_EQ(Quad(0), row.bone0) << row.what;
        EXPECT_EQ(Quad(1), row.bone1) << row.what;
        // hasColor depends on the weight keys alone: in the third row bone 1 has colour although
        // the mix leaves it out.
        EXPECT_EQ((*m_Player->clips)[0]->bones->get_Item(1)->hasColor, row.blueWeight != 0.0f) << row.what;
        m_Player->ApplyBoneColor(-1, 0, 3.0f, Color{0.0f, 1.0f, 0.0f, 1.0f}, 1.0f);
        EXPECT_EQ(Quad(0), "0,100,0,100") << row.what << ": no clip, no keyed colour";
        // The mesh is reached through m_Player, so it goes before the root. Clearing both pointers
        // keeps TearDown from destroying them again.
        KestrumEngine::Object::DestroyImmediate(m_Player->mesh);
        KestrumEngine::Object::DestroyImmediate(m_Root);
        m_Root = nullptr;
        m_Player = nullptr;
    }
}
}
