#include "Platform/Shell/InputScript.h"

#include "Platform/Shell/HeadlessHost.h"
#include "Platform/Shell/TouchInjector.h"

#include <sstream>
#include <variant>
#include <vector>

namespace shell
{
namespace
{
constexpr double kRefreshSeconds = 1.0 / 60.0;

// A checked line: a finger event, or a life-cycle line as the host's script takes it.
struct ScriptLine
{
    int number;
    std::variant<FingerEvent, std::string> action;
    bool refresh;
};

bool IsTouchLine(const std::string& first)
{
    return first.rfind("touch-", 0) == 0;
}
}

bool RunInputScript(HeadlessHost& host, TouchInjector& touches, const std::string& script, std::string& error)
{
    std::vector<ScriptLine> checked;
    std::istringstream lines(script);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
    {
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == '#')
            continue;
        std::string reason;
        if (IsTouchLine(first))
        {
            FingerEvent event;
            if (!ParseFingerEventLine(line, event, reason))
            {
                error = "line " + std::to_string(number) + ": " + reason;
                return false;
            }
            checked.push_back(ScriptLine{number, event, false});
            continue;
        }
        HostEvent event;
        if (!ParseHostEvent(first, event))
        {
            error = "line " + std::to_string(number) + ": unknown event \"" + first + "\"";
            return false;
        }
        checked.push_back(ScriptLine{number, line, event == HostEvent::kRefresh});
    }

    double now = 0.0;
    for (const ScriptLine& entry : checked)
    {
        if (const FingerEvent* finger = std::get_if<FingerEvent>(&entry.action))
        {
            touches.Inject(*finger, now);
            continue;
        }
        std::string reason;
        if (!host.InjectScript(std::get<std::string>(entry.action), reason))
        {
            error = "line " + std::to_string(entry.number) + ": " + reason;
            return false;
        }
        const int handled = host.RunInjected();
        if (entry.refresh)
            now += handled * kRefreshSeconds;
    }
    return true;
}
}
