#pragma once

#include <string>
#include <vector>

// Start and stop of the runtime: one domain per process at a time.

namespace corvane
{
class Domain
{
public:
    explicit Domain(const char* name) : m_Name(name) {}
    const char* GetName() const { return m_Name.c_str(); }

private:
    std::string m_Name;
};

// What the runtime is started with; read back by the base library.
void SetCommandLineArguments(int count, const char* const* arguments);
const std::vector<std::string>& GetCommandLineArguments();
void SetDirectories(const char* configurationFolder, const char* dataFolder);
const std::string& GetConfigurationFolder();
const std::string& GetDataFolder();

// Starts the collector, attaches the calling (main) thread and creates the domain. A second call
// while a domain exists returns the existing one.
Domain* ScriptRuntimeInit(const char* domainName);
// Ends the domain: runs the pending finalizers; no script code runs after it.
void Shutdown();
// The domain, null before ScriptRuntimeInit and after Shutdown.
Domain* GetDomain();
}
