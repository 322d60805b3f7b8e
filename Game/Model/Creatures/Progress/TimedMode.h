#pragma once

#include "Game/Base/SaveData/PersistedFields.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/TimeSpan.h"

// Takes the flag the timed mode was started or ended with.
class TimedModeChanged : public System::MulticastDelegate
{
    CORVANE_CLASS(TimedModeChanged, System::MulticastDelegate)
    void Invoke(bool flag);
};

// A game mode that runs for a while: its level and factor, two time spans that configure it, when
// the running period started and the seconds of the periods that ended before. The seconds of a
// period are added to the stored ones when it ends; a period still running when the game stops is
// found running at the next start. Kept in the progress store.
class TimedMode : public FeatureModel
{
    CORVANE_CLASS(TimedMode, FeatureModel)

public:
    // Starts a period now and raises Started with the flag; a start while a period runs changes
    // nothing and answers false.
    bool Start(bool flag);
    // Raises Ended with the flag while the period's start still holds (so that whoever hears it
    // reads the period's own seconds), then adds the period to the stored seconds and stops. Not
    // running: nothing happens and the answer is false.
    bool End(bool flag);
    // Level, factor and the two spans, saved; a running period goes on.
    void Configure(int32_t level, float factor, System::TimeSpan firstSpan, System::TimeSpan secondSpan);

    bool get_IsRunning() { return running; }
    int32_t get_Level() { return level; }
    float get_Factor() { return factor; }
    System::TimeSpan get_FirstSpan() { return SpanOf(firstSpanSeconds); }
    System::TimeSpan get_SecondSpan() { return SpanOf(secondSpanSeconds); }
    System::DateTime get_StartTime() { return startTime; }
    double get_StoredSeconds() { return storedSeconds; }
    // Seconds since the running period's start, never below 0 (a clock moved back counts as none);
    // 0 while no period runs.
    double GetElapsedSeconds();

    void Write() override;
    // Stored values that are no finite number, and stored seconds below zero, read as zero.
    void Load() override;
    void Delete() override;
    void Reset() override;

    static auto PersistedFields()
    {
        using S = TimedMode;
        return std::tuple{Persist("level", &S::level),
                          Persist("factor", &S::factor),
                          Persist("firstSpanSeconds", &S::firstSpanSeconds),
                          Persist("secondSpanSeconds", &S::secondSpanSeconds),
                          Persist("startTime", &S::startTime),
                          Persist("storedSeconds", &S::storedSeconds),
                          Persist("running", &S::running)};
    }

    static constexpr char kStoreKey[] = "timedMode";

    static inline TimedModeChanged* Started = nullptr;
    static inline TimedModeChanged* Ended = nullptr;

    int32_t level = 0;
    float factor = 1.0f;
    double firstSpanSeconds = 0.0;
    double secondSpanSeconds = 0.0;
    System::DateTime startTime = System::DateTime::get_MinValue();
    double storedSeconds = 0.0;
    bool running = false;

private:
    static System::TimeSpan SpanOf(double seconds);
    void CopyFrom(TimedMode* stored);
};
