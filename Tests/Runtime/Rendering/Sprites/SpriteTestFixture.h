#pragma once

// The fixture of the sprite tests: the scene graph started, a recording device installed for
// textures and draws, and the textures and sprites a test makes deleted after it.

#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Rendering/Sprite.h"
#include "Tests/Runtime/Rendering/Sprites/SpriteOutlineFixtures.h"
#include "Tests/Runtime/Rendering/Textures/TextureTestFixture.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <vector>

namespace kestrum::test
{
class SpriteTest : public SceneGraphTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An RGBA32 texture of the picture's pixels (row 0 at the bottom), readable, uploaded.
    Texture2D& MakeTexture(const AlphaPicture& picture);
    // An opaque texture of the size.
    Texture2D& MakeOpaqueTexture(int32_t width, int32_t height);
    Sprite& MakeSprite();
    // A sprite of the texture made as script code makes one, then awoken.
    Sprite& MakeSprite(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, float pixelsToUnits,
                       uint32_t extrude, int32_t meshType, bool isPolygon = false,
                       const SpriteOutlineList* outlines = nullptr);

    RecordingGfxDevice m_Device;
    TextureDeviceSetup m_Setup;
    std::vector<Texture2D*> m_Textures;
    std::vector<Sprite*> m_Sprites;
};
}
