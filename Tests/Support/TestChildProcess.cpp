/*
 * Runs one test of this same program in a separate process. StartTestChild finds its own
 * executable, builds the argument and environment arrays and spawns it; KillTestChild ends the
 * child and collects its status.
 */
#include "Tests/Support/TestChildProcess.h"

#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kestrum::test
{
namespace
{
// The inherited environment with the given variables set, replacing any inherited value of theirs.
std::vector<std::string> ChildVariables(const ChildEnvironment& environment)
{
    std::vector<std::string> variables;
    for (char** inherited = environ; *inherited != nullptr; ++inherited)
    {
        bool replaced = false;
        for (const auto& [name, value] : environment)
        {
            const size_t length = name.size();
            // The '=' check keeps a variable named PATH from replacing an inherited PATHEXT.
            replaced = replaced || (std::strncmp(*inherited, name.c_str(), length) == 0 && (*inherited)[length] == '=');
        }
        if (!replaced)
            variables.emplace_back(*inherited);
    }
    for (const auto& [name, value] : environment)
        variables.push_back(name + "=" + value);
    return variables;
}
}

pid_t StartTestChild(const std::string& testName, const ChildEnvironment& environment,
                     const std::vector<int>& closedInChild)
{
    // readlink adds no terminator; the zeroed buffer, with its last byte held back, supplies it.
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof(self) - 1) <= 0)
        return -1;
    std::string alsoDisabled = "--gtest_also_run_disabled_tests";
    std::string filter = "--gtest_filter=" + testName;
    char* arguments[] = {self, alsoDisabled.data(), filter.data(), nullptr};
    // This vector must be complete before pointers into its strings are taken, as growth could
    // move them.
    std::vector<std::string> variables = ChildVariables(environment);
    std::vector<char*> variablePointers;
    for (std::string& variable : variables)
        variablePointers.push_back(variable.data());
    variablePointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return -1;
    for (int descriptor : closedInChild)
        posix_spawn_file_actions_addclose(&actions, descriptor);
    pid_t child = -1;
    // posix_spawn returns an error number, with 0 for success, instead of setting errno.
    const int failed = posix_spawn(&child, self, &actions, nullptr, arguments, variablePointers.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? child : -1;
}

// Never pass the -1 of a failed start: kill takes it to mean every process it may signal.
int KillTestChild(pid_t child)
{
    kill(child, SIGKILL);
    int status = 0;
    // Waiting also reaps the child, so no zombie is left.
    waitpid(child, &status, 0);
    return status;
}
}
