#include "Runtime/CoreServices/Utilities/CommandLine.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Utilities/StringUtility.h"

namespace
{
int s_argumentCount = 0;
const char* const* s_arguments = nullptr;
bool s_batchMode = false;
bool s_automated = false;
bool s_nativeTestRun = false;

// Does the argument read "-" + name, ignoring ASCII case?
bool MatchesOption(const char* argument, const char* name)
{
    return argument != nullptr && name != nullptr && argument[0] == '-' && StrICmp(argument + 1, name) == 0;
}

int FindOption(const char* name)
{
    for (int i = 0; i < s_argumentCount; ++i)
    {
        if (MatchesOption(s_arguments[i], name))
            return i;
    }
    return -1;
}
}

void ParseCommandLine(int argumentCount, const char* const* arguments)
{
    s_argumentCount = arguments != nullptr && argumentCount > 0 ? argumentCount : 0;
    s_arguments = arguments;

    s_batchMode = HasCommandLineOption("batchmode");
    s_automated = HasCommandLineOption("automated");
    s_nativeTestRun = HasCommandLineOption("runNativeTests");

    if (HasCommandLineOption("stackTraceLogType"))
    {
        const std::string value = GetFirstCommandLineValue("stackTraceLogType");
        if (value == "None")
            SetStackTraceLogType(kStackTraceLogNone);
        else if (value == "ScriptOnly")
            SetStackTraceLogType(kStackTraceLogScriptOnly);
        else if (value == "Full")
            SetStackTraceLogType(kStackTraceLogFull);
    }
}

bool HasCommandLineOption(const char* name)
{
    return FindOption(name) >= 0;
}

std::vector<std::string> GetCommandLineValues(const char* name)
{
    std::vector<std::string> values;
    const int option = FindOption(name);
    if (option < 0)
        return values;
    for (int i = option + 1; i < s_argumentCount; ++i)
    {
        const char* argument = s_arguments[i];
        if (argument == nullptr || argument[0] == '-')
            break;
        values.emplace_back(argument);
    }
    return values;
}

std::string GetFirstCommandLineValue(const char* name)
{
    const int option = FindOption(name);
    if (option < 0 || option + 1 >= s_argumentCount)
        return std::string();
    const char* value = s_arguments[option + 1];
    if (value == nullptr || value[0] == '-')
        return std::string();
    return std::string(value);
}

bool IsBatchMode()
{
    return s_batchMode;
}

bool IsInteractiveSession()
{
    return !s_batchMode && !s_automated;
}

bool IsNativeTestRun()
{
    return s_nativeTestRun;
}
