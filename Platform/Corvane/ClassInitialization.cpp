/*
 * Runs a class's initialiser and makes other threads wait for its end, with one mutex, one
 * condition variable and one map of running threads shared by all classes. A class goes from
 * kNotRun to kRunning, then to kDone or kFailed, each change made under the mutex. The release
 * store pairs with the acquire load in EnsureClassInitialized, which skips the mutex once the
 * class is done.
 */
#include "Platform/Corvane/ClassInitialization.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/GCHandles.h"

#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace corvane
{
namespace
{
struct Initializations
{
    std::mutex mutex;
    std::condition_variable finished;
    // The thread running each initialiser that is under way.
    std::map<const Class*, std::thread::id> runners;
};

Initializations& GetInitializations()
{
    // Never destroyed: initialisers may run while static destructors do.
    static Initializations& initializations = *new Initializations;
    return initializations;
}

uint8_t StateOf(const Class& klass)
{
    return klass.InitializationState().load(std::memory_order_acquire);
}

void SetState(const Class& klass, ClassInitializationState state)
{
    klass.InitializationState().store(static_cast<uint8_t>(state), std::memory_order_release);
}

[[noreturn]] void RaiseTypeInitializationFailure(const Class& klass)
{
    auto* failure =
        static_cast<System::TypeInitializationException*>(NewObject(ClassOf<System::TypeInitializationException>()));
    const std::string message =
        std::string("The type initializer for '") + klass.GetFullName() + "' threw an exception.";
    failure->SetMessage(String::New(message.c_str(), message.size()));
    failure->SetTypeName(String::New(klass.GetFullName()));
    // Reads the handle stored before kFailed was set, so this may be called only for a failed
    // class.
    failure->SetInnerException(static_cast<Exception*>(GetGCHandleTarget(klass.InitializationFailure())));
    Raise(failure);
}

// Runs the initialiser; the exception it raised, or null.
Exception* RunInitializer(const Class& klass)
{
    // Handing the exception back as a value lets the caller record the failure and wake the
    // waiters before anything is raised.
    try
    {
        klass.GetInitializer()();
        return nullptr;
    }
    catch (const ScriptThrow& thrown)
    {
        return thrown.GetException();
    }
    catch (const std::exception& failure)
    {
        return CreateException(CoreLibrary().GetImage(), "System", "InvalidOperationException", failure.what());
    }
}
}

void RunClassInitializer(const Class& klass)
{
    Initializations& initializations = GetInitializations();
    std::unique_lock<std::mutex> lock(initializations.mutex);
    // The thread that ran the initialiser goes round once more too, and leaves through kDone or
    // raises through kFailed like the others.
    for (;;)
    {
        switch (static_cast<ClassInitializationState>(StateOf(klass)))
        {
        case ClassInitializationState::kDone: return;
        // Unlocked first, since NewObject may come back here for the exception's own class and the
        // mutex is not recursive.
        case ClassInitializationState::kFailed: lock.unlock(); RaiseTypeInitializationFailure(klass);
        case ClassInitializationState::kRunning:
            // The initialiser's own thread uses the class as it stands; others wait for it.
            if (initializations.runners[&klass] == std::this_thread::get_id())
                return;
            // A wake-up may be for another class, hence the fresh look at the state.
            initializations.finished.wait(lock);
            continue;
        case ClassInitializationState::kNotRun: break;
        }
        SetState(klass, ClassInitializationState::kRunning);
        initializations.runners[&klass] = std::this_thread::get_id();
        // The initialiser may need other classes, or this one again, and each such use can take
        // the mutex.
        lock.unlock();
        Exception* raised = RunInitializer(klass);
        lock.lock();
        initializations.runners.erase(&klass);
        // Stored before the state changes, because kFailed is what sends threads to read the
        // handle.
        if (raised != nullptr)
            klass.InitializationFailure() = NewGCHandle(raised);
        SetState(klass, raised != nullptr ? ClassInitializationState::kFailed : ClassInitializationState::kDone);
        initializations.finished.notify_all();
    }
}
}
