/*
 * Checks the baked form of keyframes: a bone's key at one frame, the event that gathers the keys
 * of a frame, and the clip's list of events. A key records which kinds of change it carries, plus
 * the current and the authored texture, and works out its quad corners from atlas size and pivot.
 * Events keep their keys in bone order and clips keep their events in frame order, whatever order
 * they were added in. Copies at each level must own their contents.
 */
#include "BoneAnimation2D/BoneColliderShape.h"
#include "BoneAnimation2D/BoneFrameKey.h"
#include "BoneAnimation2D/ClipFrameKeyEvents.h"
#include "BoneAnimation2D/FrameKeyEvent.h"
#include "BoneAnimation2D/TextureAtlas.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/BoneCharacterTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace frame_key_event_tests
{
corvane::String* KeyText(const char* text)
{
    return corvane::String::New(text);
}

// Keeps stored order, which is the order in which the kinds were added, so the comparisons below
// depend on the order of the calls.
std::vector<int32_t> KindsOf(BoneFrameKey* key)
{
    std::vector<int32_t> kinds;
    for (int32_t kind : *key->kinds)
        kinds.push_back(kind);
    return kinds;
}

using Corners = std::array<KestrumEngine::Vector3, 4>;

// Returns the corners by value, so a result taken before a change stays as it was and can be
// compared afterwards.
Corners CornersOf(BoneFrameKey* key)
{
    return {(*key->corners)[0], (*key->corners)[1], (*key->corners)[2], (*key->corners)[3]};
}

using FrameKeyEventTest = kestrum::test::BoneCharacterTest;

TEST_F(FrameKeyEventTest, KindsAreHeldOnceAndAHiddenBoneCarriesNothingElse)
{
    BoneFrameKey* key = BoneFrameKey::New(2);
    key->AddKind(BoneFrameKey::kDepth);
    key->AddKind(BoneFrameKey::kDepth);
    // Adds kind 4 behind the depth kind 3, which was added twice but is held once.
    key->SetTextureKey(m_Atlas, KeyText("tex-head"), 1, 0.0f, 0.0f);
    EXPECT_EQ(KindsOf(key), (std::vector<int32_t>{3, 4}));
    // Hiding empties the list before adding kind 1. Setters called afterwards add to it again, so
    // hiding has to come first if the other kinds are to be kept.
    key->SetHidden();
    EXPECT_EQ(KindsOf(key), (std::vector<int32_t>{1}));

    key->SetUserTrigger(KeyText("step"));
    key->SetMaterial(2);
    key->SetDepth(40);
    BoneColliderShape* shape = BoneColliderShape::New();
    key->SetCollider(shape);
    key->SetCornerKey(m_Atlas, KeyText("tex-body"), 0.0f, 0.0f);
    EXPECT_EQ(KindsOf(key), (std::vector<int32_t>{1, 0, 2, 3, 6, 5}));
    EXPECT_EQ(key->userTriggerTag->ToUtf8(), "step");
    EXPECT_EQ(key->materialIndex, 2);
    EXPECT_EQ(key->depth, 40);
    EXPECT_EQ(key->collider, shape);
}

// Corners: top left, bottom left, bottom right, top right.
TEST_F(FrameKeyEventTest, ATextureChangeMovesTheCornersAroundThePivot)
{
    struct Case
    {
        const char* what;
        float pivotX;
        float pivotY;
        Corners corners;
    };
    // The texture is 100 by 50, so centred corners lie at ±50 and ±25. The pivot moves them by
    // minus pivot times size: (0.5, 0.5) shifts by (-50, -25) and takes the top left from (-50,
    // 25) to (-100, 0).
    const Case cases[] = {
        {"centre", 0.0f, 0.0f, {{{-50, 25, 0}, {-50, -25, 0}, {50, -25, 0}, {50, 25, 0}}}},
        {"half over", 0.5f, 0.5f, {{{-100, 0, 0}, {-100, -50, 0}, {0, -50, 0}, {0, 0, 0}}}},
        {"a width over", 1.0f, 0.0f, {{{-150, 25, 0}, {-150, -25, 0}, {-50, -25, 0}, {-50, 25, 0}}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        BoneFrameKey* key = BoneFrameKey::New(0);
        key->SetTexture(m_Atlas, KeyText("tex-body"), c.pivotX, c.pivotY);
        EXPECT_EQ(CornersOf(key), c.corners);
        EXPECT_EQ(key->uvRect, m_Atlas->uvRects->get_Item(0));
        EXPECT_EQ(key->pivot, KestrumEngine::Vector2(c.pivotX, c.pivotY));
    }
}

TEST_F(FrameKeyEventTest, AnUnknownTextureOrNoAtlasKeepsTheCorners)
{
    BoneFrameKey* key = BoneFrameKey::New(0);
    key->SetTexture(m_Atlas, KeyText("tex-body"), 0.0f, 0.0f);
    const Corners before = CornersOf(key);
    const KestrumEngine::Rect uvBefore = key->uvRect;

    // The atlas is valid but lacks the GUID. GUID and pivot are stored all the same, while corners
    // and UV rectangle keep the last texture that was found.
    key->SetTexture(m_Atlas, KeyText("tex-tail"), 0.5f, 0.5f);
    EXPECT_EQ(key->textureGuid->ToUtf8(), "tex-tail");
    EXPECT_EQ(key->pivot, KestrumEngine::Vector2(0.5f, 0.5f));
    EXPECT_EQ(CornersOf(key), before);
    EXPECT_EQ(key->uvRect, uvBefore);

    key->SetTexture(nullptr, KeyText("tex-head"), 0.25f, 0.25f);
    EXPECT_EQ(key->atlas, nullptr);
    EXPECT_EQ(key->textureGuid->ToUtf8(), "tex-head");
    EXPECT_EQ(key->pivot, KestrumEngine::Vector2(0.5f, 0.5f)) << "without an atlas the pivot stays too";
    EXPECT_EQ(CornersOf(key), before);

    // An atlas whose size list is shorter than its GUID list: one error, nothing moved.
    m_Atlas->textureSizes->RemoveAt(3);
    // This GUID is entry 3 of the atlas, so the lookup by GUID succeeds and only the size is
    // missing. That must be detected before any corner is written.
    key->SetTexture(m_Atlas, KeyText("tex-arm-up"), 0.0f, 0.0f);
    EXPECT_EQ(CornersOf(key), before);
    EXPECT_EQ(ErrorsContaining("texture size index 3"), 1);
}

TEST_F(FrameKeyEventTest, RestoringTheAuthoredTextureUndoesASwap)
{
    FrameKeyEvent* event = FrameKeyEvent::New(1, 6);
    // Adding the key fixes its authored state as well: atlas, GUID, material 1 and pivot, which
    // RestoreAuthored brings back later.
    event->AddTextureKey(3, m_Atlas, KeyText("tex-arm"), 1, 0.0f, 0.5f);
    BoneFrameKey* key = event->keys->get_Item(0);
    const Corners authored = CornersOf(key);
    // Half the width of 20 gives x = -10. The pivot's y of 0.5 lowers the top edge by half the
    // height, to 0.
    EXPECT_EQ(authored[0], KestrumEngine::Vector3(-10.0f, 0.0f, 0.0f));

    key->SetTexture(m_Atlas, KeyText("tex-arm-up"), 0.25f, 0.5f);
    // Changes the current material only, so the restore has to bring back the authored 1 as well
    // as the texture.
    key->materialIndex = 0;
    EXPECT_NE(CornersOf(key), authored);
    key->RestoreAuthored();
    EXPECT_EQ(key->atlas, m_Atlas);
    EXPECT_EQ(key->textureGuid->ToUtf8(), "tex-arm");
    EXPECT_EQ(key->materialIndex, 1);
    EXPECT_EQ(key->uvRect, m_Atlas->uvRects->get_Item(2));
    EXPECT_EQ(key->pivot, KestrumEngine::Vector2(0.0f, 0.5f));
    EXPECT_EQ(CornersOf(key), authored);

    BoneFrameKey* copy = BoneFrameKey::New(key);
    EXPECT_EQ(CornersOf(copy), authored);
    // The copy needs its own list of kinds and its own collider, otherwise editing one key would
    // change the other.
    EXPECT_NE(copy->kinds, key->kinds);
    EXPECT_NE(copy->collider, key->collider);
    EXPECT_EQ(copy->authoredTextureGuid->ToUtf8(), "tex-arm");
}

TEST_F(FrameKeyEventTest, KeysAndEventsStayInBoneAndFrameOrder)
{
    FrameKeyEvent* event = FrameKeyEvent::New(0, 4);
    event->AddHide(1);
    event->AddDepth(3, 5);
    // Added after bone 3, so appending would leave the order 1, 3, 2.
    event->AddMaterial(2, 1);
    ASSERT_EQ(event->keys->get_Count(), 3);
    EXPECT_EQ(event->keys->get_Item(1)->boneIndex, 2) << "bone 2 goes between bones 1 and 3";
    EXPECT_EQ(event->keys->get_Item(1)->authoredMaterialIndex, 1);
    // Bone 3 already has a key, so the trigger joins it: the count stays 3 and its kinds become
    // depth, then trigger.
    event->AddUserTrigger(3, KeyText("land"));
    EXPECT_EQ(event->keys->get_Count(), 3);
    EXPECT_EQ(KindsOf(event->keys->get_Item(2)), (std::vector<int32_t>{3, 0}));

    ClipFrameKeyEvents* clip = ClipFrameKeyEvents::New(0);
    for (int32_t frame : {8, 2, 5})
        clip->GetOrAddEvent(frame);
    // Asking for a frame that exists returns the stored event, at index 1 after sorting, and adds
    // no second one.
    EXPECT_EQ(clip->GetOrAddEvent(5), clip->events->get_Item(1));
    std::vector<int32_t> frames;
    for (FrameKeyEvent* each : *clip->events)
        frames.push_back(each->frame);
    EXPECT_EQ(frames, (std::vector<int32_t>{2, 5, 8}));
    EXPECT_EQ(clip->FindEvent(7), nullptr);

    // Gives the frame-5 event a key, so that the copy below can be checked down to the single key,
    // not just the list of events.
    clip->GetOrAddEvent(5)->AddHide(4);
    ClipFrameKeyEvents* copy = ClipFrameKeyEvents::New(clip);
    ASSERT_EQ(copy->events->get_Count(), 3);
    FrameKeyEvent* copied = copy->FindEvent(5);
    EXPECT_NE(copied, clip->FindEvent(5));
    ASSERT_EQ(copied->keys->get_Count(), 1);
    EXPECT_NE(copied->keys->get_Item(0), clip->FindEvent(5)->keys->get_Item(0));
    EXPECT_EQ(KindsOf(copied->keys->get_Item(0)), (std::vector<int32_t>{1}));
    // Compares frame 8 with frame 2, so a later frame gives 1. A key compared with itself gives 0.
    EXPECT_EQ(FrameKeyEventComparer::Compare(copy->events->get_Item(2), copy->events->get_Item(0)), 1);
    EXPECT_EQ(BoneFrameKeyComparer::Compare(event->keys->get_Item(0), event->keys->get_Item(0)), 0);
}
}
