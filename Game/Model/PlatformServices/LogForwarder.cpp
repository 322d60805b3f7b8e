/*
 * Spreads one hook on the engine's log over a list of listeners. The first AddListener call
 * connects Forward to the engine, and the hook then stays, even when RemoveListener empties the
 * list. The list and the hooked flag are static and belong together for the whole process.
 */
#include "Game/Model/PlatformServices/LogForwarder.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"

namespace
{
LogForwarder::Listeners* ForwardedListeners()
{
    if (LogForwarder::listeners == nullptr)
        LogForwarder::listeners = LogForwarder::Listeners::New();
    return LogForwarder::listeners;
}
}

void LogForwarder::AddListener(KestrumEngine::LogCallback* callback)
{
    if (!hooked)
    {
        KestrumEngine::Debug::Log(corvane::String::New(kHooking));
        hooked = true;
        // Forward is looked up by name and parameter count, so a rename or a new parameter must be
        // matched here and in the class definition below.
        KestrumEngine::ApplicationLogCallbacks::add_logMessageReceived(
            System::MulticastDelegate::New(corvane::ClassOf<KestrumEngine::LogCallback>(), nullptr,
                                           *corvane::ClassOf<LogForwarder>().FindMethod("Forward", 3)));
    }
    KestrumEngine::Debug::Log(corvane::String::New(kAdding));
    ForwardedListeners()->Add(callback);
}

void LogForwarder::RemoveListener(KestrumEngine::LogCallback* callback)
{
    Listeners* all = ForwardedListeners();
    for (int32_t i = 0; i < all->get_Count();)
    {
        KestrumEngine::LogCallback* listener = all->get_Item(i);
        // Equals also finds a distinct delegate object that counts as equal. After a removal the
        // index stays, since the next entry moves into its place: removing A from A, A, B leaves
        // B.
        if (listener == callback || (listener != nullptr && listener->Equals(callback)))
            all->RemoveAt(i);
        else
            ++i;
    }
}

void LogForwarder::Forward(corvane::String* condition, corvane::String* stackTrace, KestrumEngine::LogType type)
{
    Listeners* all = ForwardedListeners();
    // The count is read on each pass, so a listener added during a message gets that message too.
    for (int32_t i = 0; i < all->get_Count(); ++i)
    {
        void* arguments[] = {condition, stackTrace, &type};
        if (KestrumEngine::LogCallback* listener = all->get_Item(i))
            listener->Invoke(arguments);
    }
}

CORVANE_DEFINE_CLASS(LogForwarder, GameAssembly, "", "LogForwarder",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(listeners, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(hooked, corvane::kFieldPrivate), CORVANE_METHOD(AddListener),
                     CORVANE_METHOD(RemoveListener), CORVANE_METHOD(Forward))
