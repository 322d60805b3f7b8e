/*
 * Turns the host's application callbacks into one list of short texts, so a test can compare a
 * whole sequence at once. The overrides all go through Record, which also supplies the true that
 * launching and opening a URL report back.
 */
#pragma once

#include "Platform/Shell/ApplicationDelegate.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kestrum::test
{
// Records each life-cycle call the host makes, in order, as a short text.
class RecordingApplicationDelegate : public shell::ApplicationDelegate
{
public:
    bool DidFinishLaunching(const shell::LaunchOptions&) override { return Record("launch"); }
    void DidBecomeActive() override { Record("activate"); }
    void WillResignActive() override { Record("resign"); }
    void DidEnterBackground() override { Record("background"); }
    void WillEnterForeground() override { Record("foreground"); }
    void DidReceiveMemoryWarning() override { Record("memory-warning"); }
    void WillTerminate() override { Record("terminate"); }
    void DidResizeSurface(int32_t width, int32_t height) override
    {
        // A surface of 640 by 480 gives "resize 640x480".
        Record("resize " + std::to_string(width) + "x" + std::to_string(height));
    }
    bool OpenURL(const std::string& url, const std::string&, const std::string&) override
    {
        // Only the URL is kept; the other two strings are ignored.
        return Record("open-url " + url);
    }

    bool Record(const std::string& event)
    {
        events.push_back(event);
        return true;
    }

    // Nothing here empties the list, so it spans the recorder's whole life unless the test clears
    // it.
    std::vector<std::string> events;
};
}
