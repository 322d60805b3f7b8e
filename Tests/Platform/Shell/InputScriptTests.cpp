// Input scripts on the host without a display: touches between life-cycle events and refreshes,
// every line checked before any runs, and repeats bounded.

#include "Platform/Shell/ClipboardStandIn.h"
#include "Platform/Shell/HeadlessHost.h"
#include "Platform/Shell/InputScript.h"
#include "Platform/Shell/TouchInjector.h"
#include "Tests/Support/RecordingApplicationDelegate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Feeds text scripts to a host without a display and checks what reaches its sinks, display links,
// delegate and touch receiver, and in what order. InjectScript checks the whole script and queues
// its events, and RunInjected then handles them in turn and returns how many it handled.
// RunInputScript does both in one call and also sends touches to an injector. Many tests note the
// display link's call count with each event, so one list shows where the event fell between
// refreshes.
struct Seen
{
    int32_t phase;
    double timestamp;
    int64_t refreshes;

    // Compares member by member, so timestamps have to match exactly. The expected ones are
    // written as divisions by 60.0 for that reason.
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
        // Notes the first touch of the event together with the refreshes counted so far, which
        // ties the touch to its place in the script.
        seen.push_back({event[0]->phase, event[0]->timestamp, link.GetCallCount()});
    });

    std::string error;
    ASSERT_TRUE(shell::RunInputScript(host, touches,
                                      "launch\nactivate\n# a tap, then a drag\ntouch-down 1 10 10\nrefresh 3\n"
                                      "touch-up 1 10 10\ntouch-down 2 5 5\nrefresh\ntouch-move 2 50 5\n",
                                      error))
        << error;
    // After three refreshes the up and the second down both carry 3/60 s, as touches take no time
    // of their own. The bare "refresh" counts as one, which puts the move at 4/60 s. The phases
    // seen are 0 for down, 1 for move and 3 for up.
    EXPECT_EQ(seen, (std::vector<Seen>{{0, 0.0, 0}, {3, 3 / 60.0, 3}, {0, 3 / 60.0, 3}, {1, 4 / 60.0, 4}}));

    // A bad count or too many events in all refuse the script before its first line runs.
    for (const char* bad : {"launch\ntouch-down 1 x 2\n", "refresh\njump\n", "refresh\nrefresh 0\n",
                            "refresh\nrefresh 216001\n", "refresh 216000\nrefresh 1\n"})
    {
        SCOPED_TRACE(bad);
        seen.clear();
        // The host and link are the ones the good script used, so the count is compared with its
        // value before the call and not with 0.
        const int64_t before = link.GetCallCount();
        EXPECT_FALSE(shell::RunInputScript(host, touches, bad, error));
        // Each of these scripts has a valid first line and fails at its second. In the last one,
        // 216000 is allowed by itself and the one refresh after it passes the total.
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
        EXPECT_EQ(link.GetCallCount(), before) << "nothing runs";
        EXPECT_TRUE(seen.empty());
        // The two events are the launch and activate of the good script. A bad script that starts
        // with "launch" must not add a third.
        EXPECT_EQ(delegate.events.size(), 2u) << "nothing runs";
    }
}

TEST(HeadlessHostScript, RepeatsAreCappedPerLineAndInAllAndQuotedBriefly)
{
    // Long enough to show that the error quotes just the first 80 characters, followed by dots.
    const std::string longToken(100000, 'x');
    const struct
    {
        const char* name;
        std::string script;
        bool accepted;
        std::string error;
    } rows[] = {
        {"an hour of refreshes", "refresh 216000\n", true, ""},
        {"a count past an hour", "refresh 216001\n", false, "line 1: bad repeat count \"216001\" (1 to 216000)"},
        {"a count past 64 bits", "refresh 99999999999999999999999\n", false,
         "line 1: bad repeat count \"99999999999999999999999\" (1 to 216000)"},
        {"more than an hour in all", "refresh 200000\nactivate\nrefresh 16000\n", false,
         "line 3: the script holds more than 216000 events in all"},
        {"a long unknown word", longToken + "\n", false,
         "line 1: unknown event \"" + std::string(80, 'x') + "\"... (a line is one of: " + shell::kHostScriptLineForms +
             ")"},
        {"binary bytes",
         std::string("\x7f\x01"
                     "ELF\n"),
         false,
         "line 1: unknown event \"\\x7F\\x01ELF\" (a line is one of: " + std::string(shell::kHostScriptLineForms) +
             ")"},
        {"an unknown touch command", "touch-press 1 2 3\n", false,
         "line 1: unknown event \"touch-press\" (a line is one of: " + std::string(shell::kHostScriptLineForms) + ")"},
        {"a touch without its point", "touch-down 1 2\n", false, "line 1: expected FINGER X Y: \"touch-down 1 2\""},
        {"touches and refreshes", "touch-down 1 2 3\nrefresh 2\ntouch-up 1 2 3\n", true, ""},
        {"keys and the clipboard", "clipboard two words\nkey-down 306\nkey-up 0\nkey-down 1023\nclipboard\n", true, ""},
        {"typed text", "type two words\ntype\ntype  \xC3\xA9t\xC3\xA9\n", true, ""},
        {"a key past the codes", "key-down 1024\n", false, "line 1: bad key code \"1024\" (0 to 1023)"},
        {"a negative key", "key-up -1\n", false, "line 1: bad key code \"-1\" (0 to 1023)"},
        {"a key without its code", "key-down\n", false, "line 1: bad key code \"\" (0 to 1023)"},
        {"a key named, not numbered", "key-down v\n", false, "line 1: bad key code \"v\" (0 to 1023)"},
        {"a screenshot", "refresh 2\nscreenshot /tmp/frame one.png\n", true, ""},
        {"a screenshot without its path", "screenshot\n", false,
         "line 1: screenshot takes the path of the PNG file to write"},
        {"a resize", "resize 800 600\nresize 16 8192\n", true, ""},
        {"a resize too small", "resize 15 600\n", false,
         "line 1: bad size \"15 600\" (resize WIDTH HEIGHT, each 16 to 8192)"},
        {"a resize without its height", "resize 800\n", false,
         "line 1: bad size \"800\" (resize WIDTH HEIGHT, each 16 to 8192)"},
        {"a resize with a third number", "resize 800 600 2\n", false,
         "line 1: bad size \"800 600 2\" (resize WIDTH HEIGHT, each 16 to 8192)"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A new host for each row keeps the events queued by an accepted script from counting
        // towards the next row's total.
        shell::HeadlessHost host;
        std::string error;
        // The script is checked and queued but not run, so even the row with 216000 refreshes is
        // quick.
        EXPECT_EQ(host.InjectScript(row.script, error), row.accepted);
        EXPECT_EQ(error, row.error);
    }
}

TEST(HeadlessHostScript, KeyLinesReachTheKeySinkAndClipboardLinesTheClipboardInOrder)
{
    shell::HeadlessHost host;
    shell::DisplayLink& link = host.CreateDisplayLink([] {});
    std::vector<std::string> seen;
    // Reads the refresh count and the clipboard at the moment the key arrives, so one entry shows
    // the order of all three.
    host.SetKeySink([&](int32_t key, bool down) {
        seen.push_back(std::to_string(key) + (down ? " down" : " up") + " after " +
                       std::to_string(link.GetCallCount()) + " with \"" + services::ClipboardStandIn::Get().GetText() +
                       "\"");
    });
    std::string error;
    ASSERT_TRUE(host.InjectScript("clipboard  Pasted text \nkey-down 306\nrefresh 2\nkey-up 306\nclipboard\n"
                                  "key-down 118\n",
                                  error))
        << error;
    host.RunInjected();
    // The spaces before the text are dropped and the one after it is kept. A clipboard line
    // without text empties the clipboard, as the last key sees.
    EXPECT_EQ(seen, (std::vector<std::string>{"306 down after 0 with \"Pasted text \"",
                                              "306 up after 2 with \"Pasted text \"", "118 down after 2 with \"\""}));
    EXPECT_EQ(services::ClipboardStandIn::Get().GetText(), "");
    // Without a sink the key lines are dropped.
    host.SetKeySink(nullptr);
    ASSERT_TRUE(host.InjectScript("key-down 306\n", error));
    // The dropped key line still counts as one handled event.
    EXPECT_EQ(host.RunInjected(), 1);
    EXPECT_EQ(seen.size(), 3u);
}

TEST(HeadlessHostScript, TypeLinesReachTheTextSinkBetweenTheKeysAsWritten)
{
    shell::HeadlessHost host;
    std::vector<std::string> seen;
    host.SetKeySink([&](int32_t key, bool down) { seen.push_back(std::to_string(key) + (down ? " down" : " up")); });
    host.SetTextSink([&](const std::string& text) { seen.push_back("\"" + text + "\""); });
    std::string error;
    ASSERT_TRUE(host.InjectScript("type  two words \nkey-down 13\ntype\ntype \xC3\xA9\nkey-up 13\n", error)) << error;
    // All five lines count as handled, including the empty type line that leaves no entry in the
    // list.
    EXPECT_EQ(host.RunInjected(), 5);
    // An empty type line types nothing; the text keeps its inner and trailing spaces.
    EXPECT_EQ(seen, (std::vector<std::string>{"\"two words \"", "13 down", "\"\xC3\xA9\"", "13 up"}));
    // Without a sink the type lines are dropped.
    host.SetTextSink(nullptr);
    ASSERT_TRUE(host.InjectScript("type lost\n", error));
    EXPECT_EQ(host.RunInjected(), 1);
    EXPECT_EQ(seen.size(), 4u);
}

TEST(HeadlessHostScript, ScreenshotLinesReachTheShotSinkWithTheirPathBetweenTheRefreshes)
{
    shell::HeadlessHost host;
    shell::DisplayLink& link = host.CreateDisplayLink([] {});
    std::vector<std::string> shots;
    host.SetShotSink(
        [&](const std::string& path) { shots.push_back(path + " after " + std::to_string(link.GetCallCount())); });
    std::string error;
    // The path is the rest of the line, so a space inside it needs no quoting.
    ASSERT_TRUE(host.InjectScript("refresh 3\nscreenshot /tmp/a b.png\nrefresh\nscreenshot c.png\n", error)) << error;
    host.RunInjected();
    EXPECT_EQ(shots, (std::vector<std::string>{"/tmp/a b.png after 3", "c.png after 4"}));
    // Without a sink the lines write nothing and are dropped.
    host.SetShotSink(nullptr);
    ASSERT_TRUE(host.InjectScript("screenshot d.png\n", error));
    EXPECT_EQ(host.RunInjected(), 1);
    EXPECT_EQ(shots.size(), 2u);
}

// A frame drawn at a refresh is the one a screenshot line writes when no refresh comes between.
TEST(HeadlessHostScript, EachRefreshSeesTheRefreshesLeftBeforeTheNextScreenshotLine)
{
    shell::HeadlessHost host;
    std::vector<int64_t> left;
    host.CreateDisplayLink([&] { left.push_back(host.RefreshesBeforeNextShot()); });
    // 100 marks a screenshot in the same list. It cannot be mistaken for a count, since this
    // script never has that many refreshes left.
    host.SetShotSink([&](const std::string&) { left.push_back(100); });
    std::string error;
    ASSERT_TRUE(host.InjectScript("refresh 3\nscreenshot a.png\nrefresh\nkey-down 13\nrefresh\nscreenshot b.png\n"
                                  "refresh 2\n",
                                  error))
        << error;
    host.RunInjected();
    // The first three refreshes see 2, 1 and 0 left before a.png. The key line between the next
    // two is not a refresh, so they see 1 and 0. After b.png no screenshot line remains, and the
    // answer is -1.
    EXPECT_EQ(left, (std::vector<int64_t>{2, 1, 0, 100, 1, 0, 100, -1, -1}));
}

TEST(HeadlessHostScript, InjectedRefreshesStopWhenTheHostIsStoppedAndTheRestIsDropped)
{
    shell::HeadlessHost host;
    kestrum::test::RecordingApplicationDelegate delegate;
    host.SetDelegate(&delegate);
    int frames = 0;
    host.CreateDisplayLink([&] {
        // Stops the host from inside a refresh, while nearly all of the repeat is still to come.
        if (++frames == 5)
            host.Stop();
    });
    std::string error;
    // 215999 refreshes and one resign make 216000 events, the most a script may hold.
    ASSERT_TRUE(host.InjectScript("refresh 215999\nresign\n", error)) << error;
    // The refresh that called Stop is counted as handled, and none follows it.
    EXPECT_EQ(host.RunInjected(), 5);
    EXPECT_EQ(frames, 5);
    EXPECT_TRUE(delegate.events.empty());
    // The stopped run also emptied the queue, so the remaining refreshes and the resign do not
    // come back on a later run.
    EXPECT_EQ(host.RunInjected(), 0);
}
}

TEST(HeadlessHostScript, AResizeLineGivesTheSurfaceItsSizeBetweenTheRefreshes)
{
    shell::HeadlessHost host;
    shell::DisplayLink& link = host.CreateDisplayLink([] {});
    std::string error;
    ASSERT_TRUE(host.InjectScript("refresh 2\nresize 320 240\n", error)) << error;
    // Injecting just queues the line, so the surface keeps its starting width until the run.
    EXPECT_EQ(host.GetSurfaceWidth(), 1024);
    host.RunInjected();
    // The resize is not counted as a refresh by the display link.
    EXPECT_EQ(link.GetCallCount(), 2);
    EXPECT_EQ(host.GetSurfaceWidth(), 320);
    EXPECT_EQ(host.GetSurfaceHeight(), 240);
}
