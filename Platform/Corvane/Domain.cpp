/*
 * Keeps the process-wide start-up settings and the one domain pointer, and starts and stops the
 * runtime around that pointer. Starting readies the collector, the main thread and the
 * out-of-memory exception before it looks for a domain. Stopping unpublishes the domain first and
 * deletes it last.
 */
#include "Platform/Corvane/Domain.h"

#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Threads.h"

#include <atomic>
#include <mutex>

namespace corvane
{
namespace
{
struct RuntimeSettings
{
    std::mutex mutex;
    std::vector<std::string> arguments;
    std::string configurationFolder;
    std::string dataFolder;
};

RuntimeSettings& Settings()
{
    // Never destroyed: it outlives every static destructor that may still reach it at exit.
    static RuntimeSettings& settings = *new RuntimeSettings;
    return settings;
}

std::atomic<Domain*> s_Domain{nullptr};
}

void SetCommandLineArguments(int count, const char* const* arguments)
{
    RuntimeSettings& settings = Settings();
    std::lock_guard<std::mutex> lock(settings.mutex);
    // A zero or negative count gives an empty range, which clears the list.
    settings.arguments.assign(arguments, arguments + (count > 0 ? count : 0));
}

const std::vector<std::string>& GetCommandLineArguments()
{
    return Settings().arguments;
}

void SetDirectories(const char* configurationFolder, const char* dataFolder)
{
    RuntimeSettings& settings = Settings();
    std::lock_guard<std::mutex> lock(settings.mutex);
    // A null folder is stored as an empty string, because a std::string cannot be assigned from
    // null.
    settings.configurationFolder = configurationFolder != nullptr ? configurationFolder : "";
    settings.dataFolder = dataFolder != nullptr ? dataFolder : "";
}

const std::string& GetConfigurationFolder()
{
    return Settings().configurationFolder;
}

const std::string& GetDataFolder()
{
    return Settings().dataFolder;
}

Domain* ScriptRuntimeInit(const char* domainName)
{
    InitializeCollector();
    AttachMainThread();
    PrepareOutOfMemoryException();
    Domain* existing = s_Domain.load(std::memory_order_acquire);
    if (existing != nullptr)
        return existing;
    auto* domain = new Domain(domainName != nullptr ? domainName : "");
    s_Domain.store(domain, std::memory_order_release);
    return domain;
}

void Shutdown()
{
    // The exchange gives the domain to one caller; a repeated call gets null and returns.
    // GetDomain already answers null while the finalizers below run.
    Domain* domain = s_Domain.exchange(nullptr, std::memory_order_acq_rel);
    if (domain == nullptr)
        return;
    Collect();
    RunPendingFinalizers();
    delete domain;
}

Domain* GetDomain()
{
    return s_Domain.load(std::memory_order_acquire);
}
}
