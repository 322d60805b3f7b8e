/*
 * Checks which buffers a display surface rebuilds when a new request arrives, and in what order. A
 * table starts each row from the same built surface, hands RecreateDisplaySurface a single kind of
 * change and compares the steps it returns. A second test drives one surface through three
 * requests and reads its fields after them. A recording builder takes the place of real buffer
 * work and notes a word for each call. Multisampling support is a global that both tests set
 * before the call, so the fixture saves it and puts it back.
 */
#include "Classes/Kestrum/DisplaySurfaceRecreation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Records which builds ran, in order, and gives the surface a system framebuffer as a real build would.
class RecordingBuilder final : public DisplaySurfaceBuilder
{
public:
    void BuildSystemBuffers(KestrumDisplaySurfaceGLES& surface) override
    {
        // The second request of the order test finds this value on the surface at the same 1334 x
        // 750, and expects no further "system" entry.
        surface.systemFramebuffer = 1;
        calls.push_back("system");
    }
    void BuildTargetBuffers(KestrumDisplaySurfaceGLES&) override { calls.push_back("target"); }
    void BuildDepthBuffer(KestrumDisplaySurfaceGLES&) override { calls.push_back("depth"); }
    void UnwrapEngineSurfaces(KestrumDisplaySurfaceGLES&) override { calls.push_back("unwrap"); }
    void WrapEngineSurfaces(KestrumDisplaySurfaceGLES&) override { calls.push_back("wrap"); }

    std::vector<std::string> calls;
};

struct RecreationCase
{
    const char* name;
    // In order: samples, target width, target height, sRGB, no depth, texture-backed target. A
    // size of -1 asks for the system size.
    RenderingSurfaceParams params;
    uint32_t systemWidth;
    uint32_t systemHeight;
    bool msaa;
    // The first flag is true only for the rotation row, which alone changes the system size. The
    // last is true in each row where another flag is.
    SurfaceRebuildSteps expected;
};

class DisplaySurfaceRecreationTest : public testing::Test
{
protected:
    void SetUp() override { m_Saved = surfaceCapabilities; }
    void TearDown() override { surfaceCapabilities = m_Saved; }

    // A built surface of 750 x 1334, no target, 4 samples, with depth.
    static KestrumDisplaySurfaceGLES BuiltSurface()
    {
        KestrumDisplaySurfaceGLES surface;
        surface.systemWidth = surface.targetWidth = 750;
        surface.systemHeight = surface.targetHeight = 1334;
        surface.sampleCount = 4;
        surface.systemFramebuffer = 1;
        return surface;
    }

    SurfaceCapabilitiesGLES m_Saved;
};

TEST_F(DisplaySurfaceRecreationTest, OnlyTheStepsAChangeNeedsRun)
{
    const RecreationCase cases[] = {
        {"nothing changed", {4, -1, -1, 0, 0, 0}, 750, 1334, true, {false, false, false, false}},
        {"sRGB alone", {4, -1, -1, 1, 0, 0}, 750, 1334, true, {false, false, false, false}},
        {"rotation", {4, -1, -1, 0, 0, 0}, 1334, 750, true, {true, true, true, true}},
        {"smaller target", {4, 640, 360, 0, 0, 0}, 750, 1334, true, {false, true, true, true}},
        {"target equal to the current", {4, 750, 1334, 0, 0, 0}, 750, 1334, true, {false, false, false, false}},
        {"sample count", {2, -1, -1, 0, 0, 0}, 750, 1334, true, {false, true, true, true}},
        {"sample count without multisampling", {2, -1, -1, 0, 0, 0}, 750, 1334, false, {false, false, false, false}},
        {"texture-backed target", {4, -1, -1, 0, 0, 1}, 750, 1334, true, {false, true, false, true}},
        {"no depth", {4, -1, -1, 0, 1, 0}, 750, 1334, true, {false, false, true, true}},
    };
    for (const RecreationCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        surfaceCapabilities.supportsMSAA = test.msaa;
        // The call writes the request into the surface, so a shared one would make each row depend
        // on the rows before it.
        KestrumDisplaySurfaceGLES surface = BuiltSurface();
        RecordingBuilder builder;
        EXPECT_EQ(RecreateDisplaySurface(surface, test.params, test.systemWidth, test.systemHeight, builder),
                  test.expected);
    }
}

TEST_F(DisplaySurfaceRecreationTest, TheSurfaceTakesTheRequestAndBuildsInOrder)
{
    surfaceCapabilities.supportsMSAA = true;
    KestrumDisplaySurfaceGLES surface;
    RecordingBuilder builder;
    RecreateDisplaySurface(surface, {4, 640, 360, 1, 1, 0}, 1334, 750, builder);
    EXPECT_EQ(builder.calls, (std::vector<std::string>{"unwrap", "system", "target", "depth", "wrap"}));
    EXPECT_EQ(surface.targetWidth, 640u);
    EXPECT_EQ(surface.targetHeight, 360u);
    EXPECT_EQ(surface.systemWidth, 1334u);
    EXPECT_EQ(surface.sampleCount, 4);
    EXPECT_EQ(surface.noDepthStencil, 1);
    EXPECT_EQ(surface.srgbOutput, 1);

    // Sizes of -1 return to the system size.
    builder.calls.clear();
    // The system size stays, but the target goes from 640 x 360 to 1334 x 750, so everything
    // except the system buffers is built again.
    RecreateDisplaySurface(surface, {4, -1, -1, 1, 1, 0}, 1334, 750, builder);
    EXPECT_EQ(builder.calls, (std::vector<std::string>{"unwrap", "target", "depth", "wrap"}));
    EXPECT_EQ(surface.targetWidth, 1334u);
    EXPECT_EQ(surface.targetHeight, 750u);

    // Without multisampling the request's samples are dropped.
    surfaceCapabilities.supportsMSAA = false;
    // The request still says 4 samples and the surface held 4, yet it must end with 0.
    RecreateDisplaySurface(surface, {4, -1, -1, 1, 1, 0}, 1334, 750, builder);
    EXPECT_EQ(surface.sampleCount, 0);
}
}
