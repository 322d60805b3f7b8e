#include "Platform/Shell/AudioSession.h"

#include <cstdio>
#include <deque>
#include <map>
#include <shared_mutex>

namespace shell
{
namespace
{
struct AudioSessionMethods
{
    std::shared_mutex lock;
    std::map<std::string, AudioSession::CategoryWithOptionsMethod> table;
};

// Built on first use, so a hook that runs while the process starts finds the table ready.
AudioSessionMethods& Methods()
{
    static AudioSessionMethods* methods = [] {
        auto* made = new AudioSessionMethods;
        made->table[AudioSession::kSetCategoryWithOptions] = &AudioSession::SetCategoryWithOptionsBody;
        return made;
    }();
    return *methods;
}

constexpr size_t kConsoleLinesKept = 256;

struct ConsoleLines
{
    std::mutex lock;
    std::deque<std::string> lines;
};

ConsoleLines& Console()
{
    static ConsoleLines* console = new ConsoleLines;
    return *console;
}
}

AudioSession& AudioSession::SharedInstance()
{
    static AudioSession* session = new AudioSession;
    return *session;
}

bool AudioSession::SetCategory(const std::string& category, std::string* error)
{
    return SetCategoryWithOptionsBody(*this, category, 0, error);
}

bool AudioSession::SetCategory(const std::string& category, uint64_t options, std::string* error)
{
    return Perform(kSetCategoryWithOptions, category, options, error);
}

bool AudioSession::Perform(const std::string& selector, const std::string& category, uint64_t options,
                           std::string* error)
{
    CategoryWithOptionsMethod method = nullptr;
    {
        AudioSessionMethods& methods = Methods();
        std::shared_lock lock(methods.lock);
        auto found = methods.table.find(selector);
        if (found != methods.table.end())
            method = found->second;
    }
    if (method == nullptr)
    {
        if (error != nullptr)
            *error = "unrecognized selector sent to the audio session: " + selector;
        return false;
    }
    return method(*this, category, options, error);
}

bool AudioSession::SetCategoryWithOptionsBody(AudioSession& session, const std::string& category, uint64_t options,
                                              std::string* error)
{
    if (category.empty())
    {
        if (error != nullptr)
            *error = "the audio session category is empty";
        return false;
    }
    std::lock_guard<std::mutex> lock(session.m_Lock);
    session.m_Category = category;
    session.m_Options = options;
    return true;
}

std::string AudioSession::GetCategory() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Category;
}

uint64_t AudioSession::GetCategoryOptions() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Options;
}

bool AudioSession::AddMethod(const std::string& selector, CategoryWithOptionsMethod method)
{
    if (method == nullptr)
        return false;
    AudioSessionMethods& methods = Methods();
    std::unique_lock lock(methods.lock);
    return methods.table.emplace(selector, method).second;
}

bool AudioSession::ExchangeImplementations(const std::string& first, const std::string& second)
{
    AudioSessionMethods& methods = Methods();
    std::unique_lock lock(methods.lock);
    auto a = methods.table.find(first);
    auto b = methods.table.find(second);
    if (a == methods.table.end() || b == methods.table.end())
        return false;
    std::swap(a->second, b->second);
    return true;
}

bool AudioSession::HasMethod(const std::string& selector)
{
    AudioSessionMethods& methods = Methods();
    std::shared_lock lock(methods.lock);
    return methods.table.count(selector) != 0;
}

void DeviceConsole::Write(const std::string& line)
{
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
    ConsoleLines& console = Console();
    std::lock_guard<std::mutex> lock(console.lock);
    console.lines.push_back(line);
    if (console.lines.size() > kConsoleLinesKept)
        console.lines.pop_front();
}

std::vector<std::string> DeviceConsole::GetRecentLines()
{
    ConsoleLines& console = Console();
    std::lock_guard<std::mutex> lock(console.lock);
    return std::vector<std::string>(console.lines.begin(), console.lines.end());
}

int64_t DeviceConsole::CountLinesEqualTo(const std::string& line)
{
    ConsoleLines& console = Console();
    std::lock_guard<std::mutex> lock(console.lock);
    int64_t count = 0;
    for (const std::string& kept : console.lines)
        count += kept == line ? 1 : 0;
    return count;
}
}
