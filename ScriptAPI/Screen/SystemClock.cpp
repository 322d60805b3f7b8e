/*
 * Fills the epoch field from the initializer registered with the class below, which also makes the
 * field and the clock getter known to the script runtime.
 */
#include "ScriptAPI/Screen/SystemClock.h"

#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
System::DateTime SystemClock::epoch{};

void SystemClock::Initialize()
{
    // Marked as UTC, whereas get_now returns local time.
    epoch = System::DateTime::Create(1970, 1, 1, 0, 0, 0, 0, System::DateTime::kUtc);
}
}

CORVANE_DEFINE_CLASS(KestrumEngine::SystemClock, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "SystemClock",
                     corvane::kClassPublic, CORVANE_STATIC_FIELD(epoch, corvane::kFieldPublic),
                     corvane::WithInitializer(&KestrumEngine::SystemClock::Initialize), CORVANE_METHOD(get_now))
