// The hardware survey sends device data out: only when explicitly enabled and never in a
// batch-mode or automated run.

#include "Runtime/Player/Lifecycle/HardwareInfoReporter.h"

#include <gtest/gtest.h>

namespace
{
TEST(HardwareInfoReporterTest, RunsOnlyWhenEnabledInAnInteractiveSession)
{
    const struct
    {
        bool enabled;
        bool interactive;
        bool allowed;
    } rows[] = {{false, true, false}, {false, false, false}, {true, false, false}, {true, true, true}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "enabled " << row.enabled << ", interactive " << row.interactive);
        EXPECT_EQ(HardwareInfoReporter::IsAllowed(row.enabled, row.interactive), row.allowed);
    }
}

TEST(HardwareInfoReporterTest, DoesNotStartByDefault)
{
    EXPECT_FALSE(GetHardwareInfoReporter().StartHardwareSurvey());
}
}
