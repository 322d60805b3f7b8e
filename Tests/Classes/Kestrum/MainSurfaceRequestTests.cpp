/*
 * Checks how a requested anti-aliasing level becomes a sample count, and when an existing display
 * surface no longer fits what is wanted. The second check depends on the global surface
 * capabilities, which the test changes for each row and puts back at the end.
 */
#include "Classes/Kestrum/MainSurfaceRequest.h"

#include <gtest/gtest.h>

namespace
{
TEST(MainSurfaceRequestTest, TheQualityLevelsAntiAliasingIsClampedToFourSamples)
{
    const struct
    {
        // Values outside 0 to 4 move to the nearer end: 8 and 5 give 4, and -1 gives 0.
        int32_t antiAliasing;
        int32_t samples;
    } cases[] = {{8, 4}, {-1, 0}, {0, 0}, {2, 2}, {4, 4}, {5, 4}};
    for (const auto& test : cases)
        EXPECT_EQ(ClampDesiredSampleCount(test.antiAliasing), test.samples) << test.antiAliasing;
}

TEST(MainSurfaceRequestTest, TheSurfaceIsRebuiltOnlyWhenTheViewOrTheWishDiffers)
{
    const SurfaceCapabilitiesGLES saved = surfaceCapabilities;
    KestrumDisplaySurfaceGLES surface;
    surface.targetWidth = 1334;
    surface.targetHeight = 750;
    surface.sampleCount = 4;
    // Matches the surface above in size and samples; each later row changes one thing.
    const MainSurfaceWish same{1334, 750, 4, 0, 0};

    const struct
    {
        const char* name;
        bool recreateView;
        MainSurfaceWish wish;
        bool msaa;
        bool expected;
    } cases[] = {
        {"unchanged", false, same, true, false},
        {"bounds changed", true, same, true, true},
        {"other size", false, {750, 1334, 4, 0, 0}, true, true},
        {"other samples", false, {1334, 750, 2, 0, 0}, true, true},
        {"other samples without multisampling", false, {1334, 750, 2, 0, 0}, false, false},
        {"linear colour", false, {1334, 750, 4, 1, 0}, true, true},
        {"no depth", false, {1334, 750, 4, 0, 1}, true, true},
    };
    for (const auto& test : cases)
    {
        // Without multisampling a wish for 2 samples against the surface's 4 is no reason to
        // rebuild.
        surfaceCapabilities.supportsMSAA = test.msaa;
        EXPECT_EQ(MainSurfaceNeedsRecreate(surface, test.recreateView, test.wish), test.expected) << test.name;
    }
    surfaceCapabilities = saved;
}
}
