// Input scripts on the host without a display: touches between life-cycle events and refreshes.

#include "Platform/Shell/HeadlessHost.h"
#include "Platform/Shell/InputScript.h"
#include "Platform/Shell/TouchInjector.h"
#include "Tests/Support/RecordingApplicationDelegate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct Seen
{
    int32_t phase;
    double timestamp;
    int64_t refreshes;

    bool operator==(const Seen&) const = default;
};

TEST(InputScript, TouchesArriveBetweenRefreshesAtTheHostsTime)
{
    shell::HeadlessHost host;
    kestrum::test::RecordingApplicationDelegate delegate;
    host.SetDelegate(&delegate);
    shell::DisplayLink& link = host.CreateDisplayLink([] {});
    const shell::View view{shell::Rect{0, 0, 320.0, 480.0}};
    shell::TouchInjector touches(view);
    std::vector<Seen> seen;
    touches.SetReceiver([&](std::span<const shell::TouchRef> event, std::span<const shell::TouchRef>) {
        seen.push_back({event[0]->phase, event[0]->timestamp, link.GetCallCount()});
    });

    std::string error;
    ASSERT_TRUE(shell::RunInputScript(host, touches,
                                      "launch\nactivate\n# a tap, then a drag\ntouch-down 1 10 10\nrefresh 3\n"
                                      "touch-up 1 10 10\ntouch-down 2 5 5\nrefresh\ntouch-move 2 50 5\n",
                                      error))
        << error;
    EXPECT_EQ(seen, (std::vector<Seen>{{0, 0.0, 0}, {3, 3 / 60.0, 3}, {0, 3 / 60.0, 3}, {1, 4 / 60.0, 4}}));

    for (const char* bad : {"launch\ntouch-down 1 x 2\n", "refresh\njump\n"})
    {
        SCOPED_TRACE(bad);
        seen.clear();
        const int64_t before = link.GetCallCount();
        EXPECT_FALSE(shell::RunInputScript(host, touches, bad, error));
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
        EXPECT_EQ(link.GetCallCount(), before) << "nothing runs";
        EXPECT_TRUE(seen.empty());
    }
}
}
