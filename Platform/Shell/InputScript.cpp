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

// A checked line: a finger event, or a life-cycle event as the host's script takes it.
struct ScriptLine
{
    int number;
    std::variant<FingerEvent, ScriptedEvent> action;
};

bool IsTouchLine(const std::string& first)
{
    return first.rfind("touch-", 0) == 0;
}

std::string LineError(int number, const std::string& reason)
{
    return "line " + std::to_string(number) + ": " + reason;
}

// Every line checked, none run: false with the first bad line named.
bool CheckInputScript(const std::string& script, std::vector<ScriptLine>& checked, std::string& error)
{
    int64_t total = 0;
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
                error = LineError(number, reason);
                return false;
            }
            checked.push_back(ScriptLine{number, event});
            continue;
        }
        ScriptedEvent event;
        if (ParseHostScriptLine(line, event, reason) == ScriptLineKind::kBad)
        {
            error = LineError(number, reason);
            return false;
        }
        if (!AddToScriptTotal(event, total, reason))
        {
            error = LineError(number, reason);
            return false;
        }
        checked.push_back(ScriptLine{number, std::move(event)});
    }
    return true;
}
}

bool RunInputScript(HeadlessHost& host, TouchInjector& touches, const std::string& script, std::string& error)
{
    std::vector<ScriptLine> checked;
    if (!CheckInputScript(script, checked, error))
        return false;
    double now = 0.0;
    for (const ScriptLine& entry : checked)
    {
        if (const FingerEvent* finger = std::get_if<FingerEvent>(&entry.action))
        {
            touches.Inject(*finger, now);
            continue;
        }
        const ScriptedEvent& event = std::get<ScriptedEvent>(entry.action);
        host.Inject(event);
        const int handled = host.RunInjected();
        if (event.event == HostEvent::kRefresh)
            now += handled * kRefreshSeconds;
    }
    return true;
}
}
