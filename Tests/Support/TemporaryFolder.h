#pragma once

#include <string>

namespace kestrum::test
{
// Where temporary files go: $TMPDIR, or /tmp when it is unset or empty.
std::string TemporaryRoot();

// A private folder made with mkdtemp under $TMPDIR (or /tmp), removed with its contents when destroyed.
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

// Sets an environment variable (or clears it, for a null value) and restores it when destroyed.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const char* value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string m_Name;
    std::string m_Old;
    bool m_HadValue = false;
};
}
