#pragma once

#include <string>
#include <vector>

namespace kestrum::test
{
// The process's command line while the object lives ("-name" options), then an empty one: the
// engine's and the one script code reads through the runtime.
class ScopedCommandLine
{
public:
    explicit ScopedCommandLine(std::vector<std::string> options);
    ~ScopedCommandLine();
    ScopedCommandLine(const ScopedCommandLine&) = delete;
    ScopedCommandLine& operator=(const ScopedCommandLine&) = delete;

private:
    std::vector<std::string> m_Arguments;
    std::vector<const char*> m_Pointers;
};
}
