#pragma once

#include <string>
#include <vector>

namespace kestrum::test
{
// Records the calling thread as the main thread and creates the allocators (once per process).
void EnsureMemoryManagerStarted();

// Captures console output (and so every log line) while it lives.
class ConsoleCapture
{
public:
    struct Line
    {
        int level;
        std::string text;
    };

    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    // Everything printed, concatenated.
    std::string Text() const;
    const std::vector<Line>& Entries() const;
    // How many printed entries contain the text.
    int Count(const std::string& text) const;
    void Clear();
};
}
