/*
 * Starts scripted devices and checks the version requirement that start-up records in the global
 * graphics caps. A context that meets its level leaves the requirement text empty, while one that
 * is too old still initializes and leaves a message for the user. Both tests read the global caps
 * after building a device, so what they see belongs to the device started last.
 */
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Tests/Runtime/GraphicsDevice/GLES/ScriptedDeviceGLES.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kestrum::test;

namespace
{
TEST(GfxDeviceGLESRequirementTest, RecentContextsPassAndRecordTheirLevelAndVersion)
{
    struct Case
    {
        std::function<ScriptedGLProfile()> profile;
        uint32_t level;
        int32_t esLevel;
    };
    const Case cases[] = {
        {AdrenoES2Profile, kGfxLevelES2, 1},
        {MaliES3Profile, kGfxLevelES3, 2},
        {TegraES31Profile, kGfxLevelES31, 3},
        {NvidiaGL43Profile, kGfxLevelCore43, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        ScriptedDevice scripted(c.profile(), c.level);
        ASSERT_TRUE(scripted.Initialized());
        EXPECT_EQ(GetGraphicsCaps().esLevel, c.esLevel);
        EXPECT_EQ(GetGraphicsCaps().apiRequirementText, "");
    }
}

TEST(GfxDeviceGLESRequirementTest, AContextOlderThanItsLevelNeedsIsReportedAsUnsupported)
{
    ScriptedGLProfile profile = TegraES31Profile();
    // Lowering the minor version alone turns the profile into a 3.0 context while level ES31 is
    // still requested, hence the "3.1 is required" and "only supports OpenGL 3.0" in the message.
    profile.integers[GL_MINOR_VERSION] = 0;
    {
        ScriptedDevice scripted(profile, kGfxLevelES31);
        ASSERT_TRUE(scripted.Initialized());
        EXPECT_STREQ(GetUnsupportedGPUText(), "OpenGL ES 3.1 is required. Your GPU (NVIDIA Tegra) or OpenGL ES drivers "
                                              "only supports OpenGL 3.0");
    }
    // A second start with the unchanged profile shows that the message of the first device does
    // not linger.
    ScriptedDevice recent(TegraES31Profile(), kGfxLevelES31);
    ASSERT_TRUE(recent.Initialized());
    EXPECT_EQ(GetGraphicsCaps().apiRequirementText, "");
}
}
