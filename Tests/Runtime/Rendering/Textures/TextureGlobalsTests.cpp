// The process-wide texture settings: anisotropic limits per filtering mode, and limits outside the
// device range logged and kept.

#include "Runtime/Rendering/Textures/Texture.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using kestrum::test::LogEntryRecorder;

TEST(TextureGlobals, EachFilteringModeSetsItsLimits)
{
    kestrum::test::EnsureMemoryManagerStarted();
    // Neighbouring rows use different modes, because an unforced call with the current mode
    // changes nothing. Mode 7 ends with the same limits as mode 1.
    const struct
    {
        int32_t mode;
        int32_t minimum, maximum;
    } rows[] = {{0, 1, 1}, {2, 9, 16}, {1, 1, 16}, {7, 1, 16}};
    for (const auto& row : rows)
    {
        SetAnisotropicFilteringMode(row.mode);
        int32_t minimum = 0, maximum = 0;
        GetGlobalAnisoLimits(minimum, maximum);
        EXPECT_EQ(minimum, row.minimum) << row.mode;
        EXPECT_EQ(maximum, row.maximum) << row.mode;
    }

    // The same mode again leaves limits set by others alone, unless forced.
    SetGlobalAnisoLimits(16, 16);
    // Mode 7 is still current from the last row, so this call is ignored and the minimum stays 16;
    // the forced call further down sets it back to 1.
    SetAnisotropicFilteringMode(7);
    int32_t minimum = 0, maximum = 0;
    GetGlobalAnisoLimits(minimum, maximum);
    EXPECT_EQ(minimum, 16);
    SetAnisotropicFilteringMode(7, true);
    GetGlobalAnisoLimits(minimum, maximum);
    EXPECT_EQ(minimum, 1);
}

TEST(TextureGlobals, LimitsOutsideTheDeviceRangeAreLoggedAndKept)
{
    kestrum::test::EnsureMemoryManagerStarted();
    LogEntryRecorder log;
    // Each bound is checked and logged separately, and both values are stored all the same.
    SetGlobalAnisoLimits(0, 17);
    ASSERT_EQ(log.Count(), 2);
    EXPECT_EQ(log.Entries()[0].message, "gUserMinAniso < 1");
    EXPECT_EQ(log.Entries()[1].message, "gUserMaxAniso > 16");
    int32_t minimum = 5, maximum = 5;
    GetGlobalAnisoLimits(minimum, maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 17);
    // Puts the process-wide limits back to 1 and 16 for later tests. It is forced because mode 1
    // may already be current, and then the limits would stay at 0 and 17.
    SetAnisotropicFilteringMode(1, true);
}
}
