/*
 * Checks that the blit texture is made on the first request, handed out again on the next and
 * destroyed together with the screen that holds it.
 */
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Player/LowerResBlitTexture.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Gives the screen a fixed size, so that a texture can be made for it without a window.
class BlitTestScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return 320; }
    int32_t GetHeight() const override { return 240; }
};

TEST(LowerResBlitTextureTest, TheScreenKeepsTheTextureMadeOnFirstUseAndDestroysItWithItself)
{
    kestrum::test::EnsureObjectModelStarted();
    int32_t instanceID = 0;
    {
        BlitTestScreen screen;
        EXPECT_EQ(screen.GetBlitTexture(), nullptr);
        LowerResBlitTexture* texture = GetLowerResBlitTexture(screen);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(screen.GetBlitTexture(), texture);
        EXPECT_EQ(GetLowerResBlitTexture(screen), texture) << "made once";
        // Hidden in the hierarchy and the inspector, never saved, not unloaded with unused assets.
        EXPECT_EQ(texture->GetHideFlags(), 61);
        // The ID is kept outside the block because the texture pointer dangles once the screen's
        // destructor has run.
        instanceID = texture->GetInstanceID();
        EXPECT_EQ(InstanceIDToObject(instanceID), texture);
    }
    EXPECT_EQ(InstanceIDToObject(instanceID), nullptr) << "destroyed with the screen";
}
}
