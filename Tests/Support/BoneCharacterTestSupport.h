#pragma once

#include "Tests/Support/GameFixture.h"

class BoneAnimationData;
class ClipData;
class TextureAtlas;

namespace kestrum::test
{
// The fixture character of the bone animation tests, made by the kit's own operations.
//
// Atlas "FixtureAtlas": four textures, GUIDs "tex-body", "tex-head", "tex-arm", "tex-arm-up"
// (names "body", "head", "arm", "armUp"), sizes 100 x 50, 64 x 64, 20 x 80, 24 x 90, default
// pivots (0, 0), (0, -0.5), (0, 0.5), (0.25, 0.5), in a 256 x 256 texture.
TextureAtlas* MakeFixtureAtlas();

// Bones "root", "body", "head", "arm": head and arm hang from body, body from root. Two clips:
// "idle" at 5 frames per second, the body bobbing (position y 0 at 0, 4 at 5, rotation 10 at 5);
// "attack" at 24 frames per second: the arm swaps to "tex-arm-up" with pivot (0.25, 0.5) (not
// the default) at frame 6 and keys depth 7 there, the head hides at frame 3, the body keys a
// box collider at frame 4, and the attack ends in a user trigger "hit" at frame 10. Frame key
// events of "attack" (clip 1): frame 3 hides the head; frame 6 sets the arm's texture, depth and
// material 1; frame 10 fires "hit" on the root.
BoneAnimationData* MakeFixtureCharacter(TextureAtlas* atlas);

// Tests over the fixture character and its atlas, made fresh for each test.
class BoneCharacterTest : public GameFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The second clip, "attack".
    ClipData* Attack();

    TextureAtlas* m_Atlas = nullptr;
    BoneAnimationData* m_Character = nullptr;
};
}
