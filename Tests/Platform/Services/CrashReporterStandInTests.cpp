#include "Platform/Services/CrashReporterStandIn.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{
using services::CrashReporterStandIn;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

class CrashReporterStandInTest : public ::testing::Test
{
protected:
    void SetUp() override { CrashReporterStandIn::Get().Reset(); }
    void TearDown() override { CrashReporterStandIn::Get().Reset(); }
};

TEST_F(CrashReporterStandInTest, NothingIsRecordedBeforeTheClientStarts)
{
    CrashReporterStandIn& client = CrashReporterStandIn::Get();
    EXPECT_FALSE(client.IsInitialised());
    EXPECT_FALSE(client.LeaveBreadcrumb("early"));
    EXPECT_FALSE(client.SetCustomKey("level", "1"));
    EXPECT_FALSE(client.SetUserId("player"));
    // The fields are name, reason and stack trace, in that order.
    EXPECT_FALSE(client.RecordCustomException({"Failure", "why", "at A"}));
    EXPECT_THAT(client.Breadcrumbs(), IsEmpty());
    EXPECT_THAT(client.CustomKeys(), IsEmpty());
    EXPECT_EQ(client.UserId(), "");
    EXPECT_THAT(client.ExceptionReports(), IsEmpty());
}

TEST_F(CrashReporterStandInTest, AStartedClientKeepsEverythingInOrderUntilReset)
{
    CrashReporterStandIn& client = CrashReporterStandIn::Get();
    client.Start();
    EXPECT_TRUE(client.IsInitialised());
    EXPECT_TRUE(client.LeaveBreadcrumb("first"));
    EXPECT_TRUE(client.LeaveBreadcrumb("second"));
    EXPECT_TRUE(client.SetCustomKey("level", "1"));
    // Setting a key again replaces its value, so one pair remains, whereas breadcrumbs pile up in
    // the order they were left.
    EXPECT_TRUE(client.SetCustomKey("level", "2"));
    EXPECT_TRUE(client.SetUserId("player"));
    EXPECT_TRUE(client.RecordCustomException({"Failure", "why", "at A"}));
    EXPECT_THAT(client.Breadcrumbs(), ElementsAre("first", "second"));
    EXPECT_THAT(client.CustomKeys(), ElementsAre(Pair("level", "2")));
    EXPECT_EQ(client.UserId(), "player");
    const auto reports = client.ExceptionReports();
    // Stops the test before the reads at index 0 if nothing was recorded.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, "Failure");
    EXPECT_EQ(reports[0].reason, "why");
    EXPECT_EQ(reports[0].stackTrace, "at A");

    client.Reset();
    // Reset also undoes Start, so recording needs a new Start afterwards.
    EXPECT_FALSE(client.IsInitialised());
    EXPECT_THAT(client.Breadcrumbs(), IsEmpty());
    EXPECT_EQ(client.UserId(), "");
}
}

namespace
{
TEST_F(CrashReporterStandInTest, CustomEventsAreKeptWithTheirAttributesOnlyOnceStarted)
{
    CrashReporterStandIn& client = CrashReporterStandIn::Get();
    // Refused events are lost and not held back for later: the count after Start is 1, for the
    // second event alone.
    EXPECT_FALSE(client.RecordCustomEvent({"early", {}}));
    client.Start();
    EXPECT_TRUE(client.RecordCustomEvent({"Rewarded ad", {{"Result", "Completed"}}}));
    ASSERT_EQ(client.CustomEvents().size(), 1u);
    EXPECT_EQ(client.CustomEvents()[0].name, "Rewarded ad");
    EXPECT_THAT(client.CustomEvents()[0].attributes, ElementsAre(Pair("Result", "Completed")));
    // Reading the events after Reset shows that they are cleared along with the started state.
    client.Reset();
    EXPECT_THAT(client.CustomEvents(), IsEmpty());
}
}
