#include "Runtime/GraphicsDevice/GLES/GLCallLayer.h"

#include "Tests/Runtime/GraphicsDevice/GLES/GLTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
// The filter (last argument) of each glBlitFramebuffer call.
std::vector<double> BlitFilters(const ScriptedGL& driver)
{
    std::vector<double> filters;
    for (const GLCall& call : driver.Calls())
    {
        if (call.name == "glBlitFramebuffer")
            filters.push_back(call.arguments.back());
    }
    return filters;
}

TEST(GLCallLayerFramebuffersTest, BlitsPickTheirFilterAndResolvePath)
{
    struct Case
    {
        const char* name;
        int32_t samples;
        bool scaledResolve;
        int32_t destinationSize;
        std::vector<double> filters;
    };
    const Case cases[] = {
        {"same size", 4, false, 64, {GL_NEAREST}},
        {"scaled single-sampled", 1, false, 32, {GL_LINEAR}},
        {"scaled multisampled through the intermediate", 4, false, 32, {GL_NEAREST, GL_LINEAR}},
        {"scaled multisampled resolved at once", 4, true, 32, {0x90BA}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EnsureMemoryManagerStarted();
        ScriptedGLProfile profile = MaliES3Profile();
        profile.integers[GL_SAMPLES] = c.samples;
        ScriptedLayer scripted(profile, kGfxLevelES3);
        GLContextDefaults defaults;
        scripted.Layer().ResetState(defaults);
        GetGraphicsCaps().gles.hasMultisampleBlitScaled = c.scaledResolve;
        scripted.Layer().BindFramebuffer(0, 9);
        scripted.Driver().ClearCalls();
        const int32_t source[4] = {0, 0, 64, 64};
        const int32_t destination[4] = {0, 0, c.destinationSize, c.destinationSize};
        scripted.Layer().BlitFramebuffer(5, 3, 6, 7, source, destination, 0);
        EXPECT_EQ(BlitFilters(scripted.Driver()), c.filters);
        EXPECT_EQ(scripted.Layer().GetBoundFramebuffer(0), 9u) << "the draw framebuffer is restored";
    }
}

TEST(GLCallLayerFramebuffersTest, DrawBuffersUseTheSingleFormOnlyOnDesktopLevels)
{
    EnsureMemoryManagerStarted();
    ScriptedLayer scripted(NvidiaGL43Profile(), kGfxLevelCore43);
    scripted.Driver().ClearCalls();
    const uint32_t one[] = {GL_COLOR_ATTACHMENT0};
    const uint32_t two[] = {GL_COLOR_ATTACHMENT0, GL_NONE};
    scripted.Layer().SetDrawBuffers(1, one);
    scripted.Layer().SetDrawBuffers(2, two);
    EXPECT_EQ(scripted.Driver().Count("glDrawBuffer"), 1u);
    EXPECT_EQ(scripted.Driver().Count("glDrawBuffers"), 1u);
}
}
