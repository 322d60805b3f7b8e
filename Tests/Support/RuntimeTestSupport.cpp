/*
 * Starts the memory manager for tests and collects console output in a list shared by the whole
 * process. Since the list and the hook are shared, captures must not overlap: a second one clears
 * the first one's lines, and the first to end removes the hook for both.
 */
#include "Tests/Support/RuntimeTestSupport.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <cstdio>

namespace kestrum::test
{
namespace
{
Mutex& CaptureMutex()
{
    // Built on first use, so it is ready whatever the order of static initialisation.
    static Mutex mutex;
    return mutex;
}

std::vector<ConsoleCapture::Line>& CapturedLines()
{
    static std::vector<ConsoleCapture::Line> lines;
    return lines;
}

int CaptureHook(int level, const char* format, va_list arguments)
{
    char buffer[32768];
    // Text beyond 32767 characters is cut off.
    vsnprintf(buffer, sizeof(buffer), format, arguments);
    ScopedMutexLock lock(CaptureMutex());
    CapturedLines().push_back({level, buffer});
    return 0;
}
}

void EnsureMemoryManagerStarted()
{
    // The static's initialiser runs once, so the first caller's thread becomes the main thread and
    // later calls change nothing.
    static const bool started = [] {
        SetCurrentThreadAsMainThread();
        GetMemoryLabelManager().ThreadInitialize(0);
        return true;
    }();
    (void)started;
}

ConsoleCapture::ConsoleCapture()
{
    Clear();
    SetConsoleHook(&CaptureHook);
}

ConsoleCapture::~ConsoleCapture()
{
    // Unhooked before clearing, so that later output does not land in the emptied list.
    SetConsoleHook(nullptr);
    Clear();
}

std::string ConsoleCapture::Text() const
{
    ScopedMutexLock lock(CaptureMutex());
    std::string text;
    for (const Line& line : CapturedLines())
        text += line.text;
    return text;
}

const std::vector<ConsoleCapture::Line>& ConsoleCapture::Entries() const
{
    // Hands out the shared list itself, not a copy, so later output and Clear show through the
    // reference.
    return CapturedLines();
}

int ConsoleCapture::Count(const std::string& text) const
{
    ScopedMutexLock lock(CaptureMutex());
    int count = 0;
    for (const Line& line : CapturedLines())
    {
        // An entry counts once, however often it contains the text.
        if (line.text.find(text) != std::string::npos)
            ++count;
    }
    return count;
}

void ConsoleCapture::Clear()
{
    ScopedMutexLock lock(CaptureMutex());
    CapturedLines().clear();
}
}
