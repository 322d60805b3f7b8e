#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericHashSet.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Coroutine;
class WaitForSeconds;
}
namespace System
{
class Action;
}

// Takes (whether the application is paused).
class PauseHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(PauseHandler, System::MulticastDelegate)
    void Invoke(bool paused);
};

// What the purchasing layer needs of the engine's main loop: PurchasingLoop's queue run on the main
// thread at each update, pause events relayed to listeners, coroutines (optionally started after a
// delay), platform answers and formatted log lines. The module keeps one on a hidden object that
// survives scene loads.
class PurchasingUtility : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(PurchasingUtility, KestrumEngine::CorvaneBehaviour)

public:
    using PauseList = System::Collections::Generic::List<PauseHandler*>;
    using PlatformSet = System::Collections::Generic::HashSet<int32_t>;

    static constexpr const char* kLogPrefixFormat = "Purchasing: {0}";

    static System::DateTime get_currentTime() { return System::DateTime::get_Now(); }
    static corvane::String* get_persistentDataPath();
    static int32_t get_platform();
    static bool get_isEditor();
    static corvane::String* get_operatingSystem();
    static corvane::String* get_deviceModel();
    static corvane::String* get_deviceName();
    static int32_t get_deviceType();

    KestrumEngine::Coroutine* StartRoutine(corvane::Object* routine);
    // Starts the routine on this component after the delay.
    KestrumEngine::Coroutine* StartRoutine(corvane::Object* routine, int32_t delaySeconds);
    static KestrumEngine::WaitForSeconds* MakeSecondsDelay(int32_t seconds);

    void AddPauseHandler(PauseHandler* handler);
    // Whether the platform code is one of the fixed set (this host's is not).
    static bool InFixedPlatformSet() { return InFixedPlatformSet(get_platform()); }
    static bool InFixedPlatformSet(int32_t platform);
    // The format filled with the arguments, under the package's prefix; a format the arguments do
    // not fill logs its error instead.
    static void LogFormatted(corvane::String* format, corvane::Array<corvane::Object*>* arguments);

    // Engine messages.
    void Start();
    // Runs what PurchasingLoop queued before this frame.
    void Update();
    // Every listener, in the order added; one added by a listener hears the next event.
    void OnApplicationPause(bool paused);

    PauseList* m_PauseHandlers = nullptr;

    static inline PlatformSet* s_FixedPlatforms = nullptr;

private:
    corvane::Enumerator StartAfter(int32_t delaySeconds, corvane::Object* routine);
};
