// Frame pacing, rendering-API lists and choice, and the system version flags.

#include "Classes/Kestrum/FramePolicy.h"
#include "Classes/Kestrum/HostRenderingAPIProbe.h"
#include "Classes/Kestrum/RenderingAPISelection.h"
#include "Classes/Kestrum/ShellState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
TEST(FramePolicy, IntervalsClampsAndInputPumping)
{
    // The rows fit 60 / fps rounded down and never under 1: 60 / 25 gives 2, 60 / 45 gives 1, and
    // 120 would give 0 but is held at 1. Zero and negative rates give 1 as well.
    const struct
    {
        int32_t fps, interval;
    } intervals[] = {{60, 1}, {120, 1}, {30, 2}, {25, 2}, {20, 3}, {45, 1}, {1, 60}, {0, 1}, {-1, 1}};
    for (const auto& row : intervals)
    {
        SCOPED_TRACE(row.fps);
        EXPECT_EQ(FrameIntervalForFrameRate(row.fps), row.interval);
    }
    const struct
    {
        int32_t target, clamped;
    } clamps[] = {{-1, 30}, {0, 30}, {120, 60}, {45, 45}, {60, 60}};
    for (const auto& row : clamps)
    {
        SCOPED_TRACE(row.target);
        EXPECT_EQ(ClampTargetFrameRate(row.target), row.clamped);
    }
    // The display link starts from the clamped rate: -1 runs at interval 2.
    EXPECT_EQ(FrameIntervalForFrameRate(ClampTargetFrameRate(-1)), 2);

    // At interval 2, input is taken for a first argument of 1 but not for 2, where the interval is
    // used up. Interval 1 leaves no room between frames, and a true last argument refuses input
    // even at 1 of 4.
    EXPECT_TRUE(ShouldAcceptInputBetweenFrames(1, 2, false));
    EXPECT_FALSE(ShouldAcceptInputBetweenFrames(2, 2, false));
    EXPECT_FALSE(ShouldAcceptInputBetweenFrames(1, 1, false));
    EXPECT_FALSE(ShouldAcceptInputBetweenFrames(1, 4, true));
}

TEST(RenderingAPISelection, RendererCodesBecomeShellAPIs)
{
    // Codes 8, 16 and 11 become 2, 4 and 3 in the order given. A repeated 8 is listed once, and
    // 21, 13 and 99 add nothing of their own. A list that ends up empty becomes {2}, and a
    // capacity of 1 keeps just the first result.
    const struct
    {
        std::vector<int32_t> codes;
        int32_t capacity;
        std::vector<int32_t> apis;
    } rows[] = {
        {{8, 16, 11}, 3, {2, 4, 3}},
        {{8, 16, 11, 8}, 3, {2, 4, 3}},
        {{21, 16}, 3, {4}},
        {{21, 13, 99}, 3, {2}},
        {{}, 3, {2}},
        {{16, 11}, 1, {4}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::PrintToString(row.codes));
        // One slot more than the largest capacity, filled with a value that is no API. The resize
        // below leaves only as many entries as the call reported.
        std::vector<int32_t> apis(4, -7);
        const int32_t count = RenderingAPIsFromRendererCodes(row.codes.data(), static_cast<int32_t>(row.codes.size()),
                                                             row.capacity, apis.data());
        apis.resize(static_cast<size_t>(count));
        EXPECT_EQ(apis, row.apis);
    }
    int32_t untouched = -7;
    // With a capacity of 0 even the fallback entry is not written.
    EXPECT_EQ(RenderingAPIsFromRendererCodes(nullptr, 0, 0, &untouched), 0);
    EXPECT_EQ(untouched, -7);
    int32_t apis[3];
    EXPECT_GE(PlayerGetRenderingAPIs(3, apis), 1);
}

class FakeProbe : public IRenderingAPIProbe
{
public:
    FakeProbe(bool gles2, bool gles3, bool metal) : m_GLES2(gles2), m_GLES3(gles3), m_Metal(metal) {}
    bool CreateGLESContext(int32_t majorVersion) override
    {
        // Noted before the answer is given, so failed attempts are listed too.
        attempts.push_back("GLES" + std::to_string(majorVersion));
        // Any version other than 3 gets the ES2 answer.
        return majorVersion == 3 ? m_GLES3 : m_GLES2;
    }
    bool CreateMetalDevice() override
    {
        attempts.push_back("Metal");
        return m_Metal;
    }
    std::vector<std::string> attempts;

private:
    bool m_GLES2, m_GLES3, m_Metal;
};

TEST(RenderingAPISelection, TheFirstAPIThatCanBeMadeOnThisSystemIsChosen)
{
    const struct
    {
        const char* name;
        std::vector<int32_t> apis;
        const char* version;
        bool gles2, gles3, metal;
        int32_t selected;
        // Tells an API that was skipped from one that failed: on 7.1 the list {4, 3, 2} leaves no
        // "Metal" entry, while a failing ES3 is listed before ES2.
        std::vector<std::string> attempts;
    } rows[] = {
        {"7.x skips Metal and takes ES3", {4, 3, 2}, "7.1", true, true, true, 3, {"GLES3"}},
        {"7.x falls back to ES2", {4, 3, 2}, "7.1", true, false, true, 2, {"GLES3", "GLES2"}},
        {"Metal without a device yields none", {4}, "9.0", true, true, false, 0, {"Metal"}},
        {"Metal first from 8.0", {4, 3}, "8.0", true, true, true, 4, {"Metal"}},
        {"6.x never tries ES3", {3, 2}, "6.1", true, true, true, 2, {"GLES2"}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        FakeProbe probe(row.gles2, row.gles3, row.metal);
        EXPECT_EQ(SelectRenderingAPIFrom(row.apis.data(), static_cast<int32_t>(row.apis.size()),
                                         OSVersionFlagsFromVersion(row.version), probe),
                  row.selected);
        EXPECT_EQ(probe.attempts, row.attempts);
    }
}

TEST(ShellState, VersionFlagsCompareNumerically)
{
    // Compared as text, "9.3" would sort after "10.0", and "8.10" before "8.2". Missing parts
    // count as zero, so "8" equals "8.0.0".
    EXPECT_LT(CompareVersionNumbers("9.3", "10.0"), 0);
    EXPECT_EQ(CompareVersionNumbers("8", "8.0.0"), 0);
    EXPECT_GT(CompareVersionNumbers("8.10", "8.2"), 0);
    const OSVersionFlagsRecord v81 = OSVersionFlagsFromVersion("8.1.3");
    EXPECT_TRUE(v81.atLeast7_0);
    EXPECT_TRUE(v81.atLeast8_1);
    EXPECT_FALSE(v81.atLeast8_2);
    EXPECT_FALSE(v81.atLeast10_0);
    EXPECT_TRUE(OSVersionFlagsFromVersion("10.0").atLeast10_0);
    // A null version is accepted and reaches no level checked here.
    EXPECT_FALSE(OSVersionFlagsFromVersion(nullptr).atLeast7_0);
}
}

namespace
{
TEST(RenderingAPISelection, ThisHostOffersOpenGLESButNoMetal)
{
    // The real probe, so this test needs a host that can create an OpenGL ES context.
    HostRenderingAPIProbe probe;
    const int32_t apis[] = {apiMetal, kShellRenderingAPIGLES3, kShellRenderingAPIGLES2};
    const int32_t selected = SelectRenderingAPIFrom(apis, 3, OSVersionFlagsFromVersion("10.0"), probe);
    EXPECT_TRUE(selected == kShellRenderingAPIGLES3 || selected == kShellRenderingAPIGLES2) << selected;
    // A count of 1 shows the selection Metal alone, on a version that allows it, so none can only
    // come from the device.
    EXPECT_EQ(SelectRenderingAPIFrom(apis, 1, OSVersionFlagsFromVersion("10.0"), probe), kShellRenderingAPINone);
}
}
