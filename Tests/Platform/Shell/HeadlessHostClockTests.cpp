#include "Platform/Shell/HeadlessHost.h"

#include <gtest/gtest.h>

#include <string>

// The virtual time a scripted run's clocks read: refreshes only, whatever else the script holds.
TEST(HeadlessHostClock, AdvancesASixtiethOfASecondPerRefreshHandled)
{
    shell::HeadlessHost host;
    EXPECT_EQ(host.GetVirtualSeconds(), 0.0);
    std::string error;
    ASSERT_TRUE(host.InjectScript("refresh 30\ntouch-down 1 10 10\nresign\nrefresh 15\n", error)) << error;
    EXPECT_EQ(host.RunInjected(), 47);
    EXPECT_DOUBLE_EQ(host.GetVirtualSeconds(), 0.75);
}
