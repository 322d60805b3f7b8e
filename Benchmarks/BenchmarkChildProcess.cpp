/*
 * Runs a benchmark in a second copy of the running executable and collects what it prints.
 * RunBenchmarkChild puts the child's name in an option; in the new process
 * RunBenchmarkChildIfAsked recognises that option, looks the name up in the shared map and calls
 * the entry. The map is filled separately in each process, so registration must come before the
 * lookup there too.
 */
#include "Benchmarks/BenchmarkChildProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

extern char** environ;

namespace
{
constexpr char kChildOption[] = "--kestrum-benchmark-child=";

std::map<std::string, BenchmarkChildEntry>& Children()
{
    // Built on first use, so registrations made from static initialisers in other source files
    // find it ready whatever order those run in.
    static std::map<std::string, BenchmarkChildEntry> children;
    return children;
}
}

void RegisterBenchmarkChild(const char* name, BenchmarkChildEntry entry)
{
    Children()[name] = entry;
}

bool RunBenchmarkChild(const char* name, const std::string& argument, std::string& output)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const std::string option = std::string(kChildOption) + name;
    char program[] = "/proc/self/exe";
    char* arguments[] = {program, const_cast<char*>(option.c_str()), const_cast<char*>(argument.c_str()), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end before reading: while it stays open, read never
    // returns 0 and the loop below would not end.
    close(pipeEnds[1]);
    if (spawned != 0)
    {
        close(pipeEnds[0]);
        return false;
    }
    output.clear();
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], buffer, sizeof(buffer))) != 0)
    {
        if (got > 0)
            output.append(buffer, static_cast<size_t>(got));
        else if (errno != EINTR)
            break;
    }
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool RunBenchmarkChildIfAsked(int argc, char** argv, int& status)
{
    // The - 1 leaves out the terminating null, so only the prefix is compared and the name may
    // follow it.
    if (argc != 3 || strncmp(argv[1], kChildOption, sizeof(kChildOption) - 1) != 0)
        return false;
    const auto found = Children().find(argv[1] + sizeof(kChildOption) - 1);
    if (found == Children().end())
    {
        fprintf(stderr, "No benchmark child named %s\n", argv[1]);
        status = 2;
        return true;
    }
    status = found->second(argv[2]);
    return true;
}
