/*
 * Replaces the command line seen by both engine and script code, turning an option "name" into
 * "-name" behind a fixed program name.
 */
#include "Tests/Support/ScopedCommandLine.h"

#include "Platform/Corvane/Domain.h"
#include "Runtime/CoreServices/Utilities/CommandLine.h"

namespace kestrum::test
{
ScopedCommandLine::ScopedCommandLine(std::vector<std::string> options)
{
    m_Arguments.push_back("kestrum-tests");
    for (std::string& option : options)
        m_Arguments.push_back("-" + option);
    // Pointers are collected only once m_Arguments is complete, because growth could move the
    // strings they point into.
    for (const std::string& argument : m_Arguments)
        m_Pointers.push_back(argument.c_str());
    ParseCommandLine(static_cast<int>(m_Pointers.size()), m_Pointers.data());
    // Script code reads the same arguments through the runtime.
    corvane::SetCommandLineArguments(static_cast<int>(m_Pointers.size()), m_Pointers.data());
}

ScopedCommandLine::~ScopedCommandLine()
{
    static const char* const kEmpty[] = {"kestrum-tests"};
    ParseCommandLine(1, kEmpty);
    corvane::SetCommandLineArguments(1, kEmpty);
}
}
