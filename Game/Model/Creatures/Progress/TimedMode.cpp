/*
 * Measures a mode's running period against the UTC clock and saves after each change of state.
 * Start stamps the time, End turns the time since then into stored seconds, and Load takes a
 * stored copy in through CopyFrom, which resets first and repairs values it cannot use. Started
 * and Ended are static, so their listeners hear all instances.
 */
#include "Game/Model/Creatures/Progress/TimedMode.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Platform/Corvane/String.h"

#include <algorithm>
#include <cmath>

namespace
{
double FiniteOrZero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}
}

void TimedModeChanged::Invoke(bool flag)
{
    void* arguments[] = {&flag};
    MulticastDelegate::Invoke(arguments);
}

System::TimeSpan TimedMode::SpanOf(double seconds)
{
    // Spans beyond what a time span holds are held at its ends rather than wrapped.
    constexpr double kLimit = 9.0e11;
    // Values that are not finite become 0 first, because clamping would let a NaN through to the
    // rounding. At ten million ticks a second the limit makes 9.0e18 ticks, just inside a 64-bit
    // integer.
    const double clamped = std::clamp(FiniteOrZero(seconds), -kLimit, kLimit);
    return System::TimeSpan::FromTicks(std::llround(clamped * System::TimeSpan::kTicksPerSecond));
}

bool TimedMode::Start(bool flag)
{
    if (running)
        return false;
    running = true;
    startTime = System::DateTime::get_UtcNow();
    // The period is set and saved before Started is raised, so listeners already find it running.
    Save();
    if (Started != nullptr)
        Started->Invoke(flag);
    return true;
}

bool TimedMode::End(bool flag)
{
    if (!running)
        return false;
    // Taken before the listeners run, so the time they need is not counted. With 120 seconds
    // stored, a period of 30 leaves 150.
    const double elapsed = GetElapsedSeconds();
    // Heard before the period is taken in: the listeners see its start and the seconds before it.
    if (Ended != nullptr)
        Ended->Invoke(flag);
    storedSeconds = std::max(0.0, storedSeconds + elapsed);
    running = false;
    startTime = System::DateTime::get_MinValue();
    Save();
    return true;
}

void TimedMode::Configure(int32_t newLevel, float newFactor, System::TimeSpan firstSpan, System::TimeSpan secondSpan)
{
    level = newLevel;
    factor = newFactor;
    firstSpanSeconds = firstSpan.get_TotalSeconds();
    secondSpanSeconds = secondSpan.get_TotalSeconds();
    Save();
}

double TimedMode::GetElapsedSeconds()
{
    if (!running)
        return 0.0;
    return std::max(0.0, (System::DateTime::get_UtcNow() - startTime).get_TotalSeconds());
}

void TimedMode::Write()
{
    RequireStore()->Set<TimedMode*>(corvane::String::New(kStoreKey), this);
}

void TimedMode::Load()
{
    // With nothing stored the null default reaches CopyFrom, which leaves the reset values.
    CopyFrom(RequireStore()->Get<TimedMode*>(corvane::String::New(kStoreKey), nullptr));
}

void TimedMode::Delete()
{
    RequireStore()->DeleteKey<TimedMode*>(corvane::String::New(kStoreKey));
    Reset();
}

void TimedMode::Reset()
{
    level = 0;
    factor = 1.0f;
    firstSpanSeconds = secondSpanSeconds = storedSeconds = 0.0;
    startTime = System::DateTime::get_MinValue();
    running = false;
}

void TimedMode::CopyFrom(TimedMode* stored)
{
    Reset();
    if (stored == nullptr)
        return;
    level = stored->level;
    // The factor falls back to its neutral 1 where the other numbers fall back to 0.
    factor = std::isfinite(stored->factor) ? stored->factor : 1.0f;
    firstSpanSeconds = FiniteOrZero(stored->firstSpanSeconds);
    secondSpanSeconds = FiniteOrZero(stored->secondSpanSeconds);
    storedSeconds = std::max(0.0, FiniteOrZero(stored->storedSeconds));
    // A period without its start cannot be measured: it is not running.
    running = stored->running && stored->startTime > System::DateTime::get_MinValue();
    // Keeps the rule that a mode which is not running has the minimum start time, as End and Reset
    // leave it.
    startTime = running ? stored->startTime : System::DateTime::get_MinValue();
}

// TimedMode's seven instance fields are the ones PersistedFields names. A new field also needs a
// line in Reset and in CopyFrom, or a load would not bring it back.
CORVANE_DEFINE_CLASS(TimedModeChanged, GameAssembly, "", "TimedModeChanged",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(bool)>("Invoke"))
CORVANE_DEFINE_CLASS(TimedMode, GameAssembly, "", "TimedMode", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(level, corvane::kFieldPublic), CORVANE_FIELD(factor, corvane::kFieldPublic),
                     CORVANE_FIELD(firstSpanSeconds, corvane::kFieldPublic),
                     CORVANE_FIELD(secondSpanSeconds, corvane::kFieldPublic),
                     CORVANE_FIELD(startTime, corvane::kFieldPublic),
                     CORVANE_FIELD(storedSeconds, corvane::kFieldPublic), CORVANE_FIELD(running, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(Started, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(Ended, corvane::kFieldPublic), CORVANE_METHOD(Start), CORVANE_METHOD(End))
