#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Application/ApplicationLogCallbacks.h"

// Lets several listeners share the engine's log-message event: the forwarder hooks itself in once
// per process and hands every message to its listeners in the order they were added.
class LogForwarder : public corvane::Object
{
    CORVANE_CLASS(LogForwarder, corvane::Object)
    using Listeners = System::Collections::Generic::List<KestrumEngine::LogCallback*>;

    // A listener added twice hears each message twice.
    static void AddListener(KestrumEngine::LogCallback* callback);
    // Removes every occurrence of the listener.
    static void RemoveListener(KestrumEngine::LogCallback* callback);
    static void Forward(corvane::String* condition, corvane::String* stackTrace, KestrumEngine::LogType type);

    static constexpr char kHooking[] = "Log forwarder: listening to the engine's log";
    static constexpr char kAdding[] = "Log forwarder: listener added";

    static inline Listeners* listeners = nullptr;
    static inline bool hooked = false;
};
