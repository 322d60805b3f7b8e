#pragma once

#include "Runtime/CoreServices/Utilities/CommandLine.h"

#include <vector>

namespace kestrum::test
{
// The arguments (argument 0 first) are the process's command line for the object's life; an
// empty command line afterwards.
class ScopedCommandLine
{
public:
    explicit ScopedCommandLine(std::vector<const char*> arguments) : m_Arguments(std::move(arguments))
    {
        ParseCommandLine(static_cast<int>(m_Arguments.size()), m_Arguments.data());
    }
    ~ScopedCommandLine() { ParseCommandLine(0, nullptr); }
    ScopedCommandLine(const ScopedCommandLine&) = delete;
    ScopedCommandLine& operator=(const ScopedCommandLine&) = delete;

private:
    std::vector<const char*> m_Arguments;
};
}
