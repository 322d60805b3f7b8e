#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ui_test
{
// What script code logged through the engine's log since the last Take, one "<type>: <text>" per
// entry ("Error", "Warning", "Log", "Exception"; an exception's text is "<class>: <message>").
class UITestLog
{
public:
    // Routes the log natives here; call in SetUp, before the first log of the program.
    static void Install();
    // Gives the log natives back to what they were before Install, so that the tests of other
    // folders in the same program log into the engine's log again; call in TearDown.
    static void Uninstall();
    static std::vector<std::string> Take();
    // The instance ID of each entry's context object (0 for none) since the last Take; taking
    // them leaves the entries.
    static std::vector<int32_t> TakeContexts();
};
}
