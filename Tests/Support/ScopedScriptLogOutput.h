#pragma once

#include "Platform/Corvane/GCHandles.h"

namespace corvane
{
class Object;
}

namespace kestrum::test
{
// Sends the script API's debug log to another log output while it lives, then gives the engine's
// logger back. Meanwhile a handle holds the engine's logger: a copy kept only in C++ memory (a
// fixture member) is not seen by the collector, which frees the logger under the test and leaves
// the next test's log calls a dangling one. One at a time.
class ScopedScriptLogOutput
{
public:
    explicit ScopedScriptLogOutput(corvane::Object* output);
    ~ScopedScriptLogOutput();
    ScopedScriptLogOutput(const ScopedScriptLogOutput&) = delete;
    ScopedScriptLogOutput& operator=(const ScopedScriptLogOutput&) = delete;

private:
    corvane::GCHandle m_EngineLogger;
};
}
