#pragma once

#include "Platform/Corvane/Metadata.h"

// Class initialisers (static constructors, declared with WithInitializer) run once per process,
// before the class is first used, on the first thread that needs the class; another thread that
// needs it meanwhile waits until it is done, while the initialiser itself (and what it calls on
// its thread) sees the class as it is. An initialiser that raises leaves the class failed: that
// use and every later one raise System.TypeInitializationException, whose inner exception is the
// one the initialiser raised.
//
// The runtime initialises a class before it makes an instance (NewObject), runs a static method or
// a constructor through an invoke, or reads or writes a static field through reflection. C++
// script code that reads class state in a static member calls EnsureClassInitialized first.

namespace corvane
{
enum class ClassInitializationState : uint8_t
{
    kNotRun = 0,
    kRunning = 1,
    kDone = 2,
    kFailed = 3,
};

void RunClassInitializer(const Class& codeClass);

inline void EnsureClassInitialized(const Class& klass)
{
    const Class& code = klass.GetCodeClass();
    if (code.GetInitializer() != nullptr && code.InitializationState().load(std::memory_order_acquire) !=
                                                static_cast<uint8_t>(ClassInitializationState::kDone))
        RunClassInitializer(code);
}
}
