// Life-cycle and touch scripts from any bytes, as the player's "-events" file and the input
// scripts of tests take them. A script is either refused whole, with one short printable message
// naming its line, or runs to its end on a host without a display; it never queues more events
// than the cap, however often its lines repeat, and stopping the host ends an injected run (the
// display link stops it after kStopAfter refreshes, which also keeps each run short).
//
// Input: the script's bytes.

#include "Platform/Shell/HeadlessHost.h"
#include "Platform/Shell/InputScript.h"
#include "Platform/Shell/QuotedText.h"
#include "Platform/Shell/TouchInjector.h"
#include "Tests/Fuzz/FuzzTarget.h"

#include <cstring>
#include <string>

using kestrum::fuzz::Require;

namespace
{
constexpr int kStopAfter = 1000;

// A refusal is "line N: " and a reason quoting at most kMaxQuotedBytes of a token (for an unknown
// event, followed by the forms a line may take).
void CheckRefusal(const std::string& error)
{
    Require(error.rfind("line ", 0) == 0);
    Require(error.size() < 200 + 4 * shell::kMaxQuotedBytes + std::strlen(shell::kHostScriptLineForms));
    for (const char character : error)
        Require(character >= 0x20 && character < 0x7F);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string script(reinterpret_cast<const char*>(data), size);
    {
        shell::HeadlessHost host;
        int refreshes = 0;
        host.CreateDisplayLink([&] {
            if (++refreshes == kStopAfter)
                host.Stop();
        });
        std::string error;
        if (host.InjectScript(script, error))
        {
            const int handled = host.RunInjected();
            Require(handled >= 0 && handled <= shell::kMaxScriptEvents);
            Require(refreshes <= handled && refreshes <= kStopAfter);
        }
        else
        {
            CheckRefusal(error);
            Require(host.RunInjected() == 0);
        }
    }
    shell::HeadlessHost host;
    int refreshes = 0;
    host.CreateDisplayLink([&] {
        if (++refreshes == kStopAfter)
            host.Stop();
    });
    const shell::View view{shell::Rect{0, 0, 320.0, 480.0}};
    shell::TouchInjector touches(view);
    int touchEvents = 0;
    touches.SetReceiver(
        [&touchEvents](std::span<const shell::TouchRef>, std::span<const shell::TouchRef>) { ++touchEvents; });
    std::string error;
    if (!shell::RunInputScript(host, touches, script, error))
    {
        // Every line is checked before the first one runs.
        CheckRefusal(error);
        Require(touchEvents == 0 && refreshes == 0);
    }
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    const auto add = [&seeds](const char* name, const std::string& text) {
        seeds.Add(name, kestrum::fuzz::Bytes(text.begin(), text.end()));
    };
    add("day", "# a day in the life\nlaunch\nactivate\n\nrefresh 5\nopen-url tapper://a b\nresign\nterminate\n");
    add("touches", "launch\nactivate\ntouch-down 1 10 10\nrefresh 3\ntouch-up 1 10 10\ntouch-down 2 5 5\n"
                   "refresh\ntouch-move 2 50 5\ntouch-cancel 2 50 5\n");
    add("background", "refresh 2\nbackground\nmemory-warning\nforeground\nactivate\nrefresh 3000\n");
    add("bad count", "refresh 216001\n");
    add("bad event", "refresh 2\nwobble\n");
}
