#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace services
{
// The phone's step counter on this host: it answers from a table of counted periods (a period
// counts when it lies wholly inside the query), on a queue of its own, as the motion framework
// does. A device without step counting answers an error, as does the error mode; the silent mode
// never answers (a caller that waits must bound its wait). Times are seconds since
// 2001-01-01 00:00:00 UTC.
class StepCounterStandIn
{
public:
    enum class Mode
    {
        kTable,
        kNoDevice,
        kError,
        kNeverAnswers,
    };
    struct Period
    {
        double start = 0;
        double end = 0;
        int64_t steps = 0;
    };
    // Steps, or an error text (steps then 0).
    using Handler = std::function<void(int64_t steps, const std::string& error)>;

    static StepCounterStandIn& Get();

    void SetMode(Mode mode);
    void AddPeriod(Period period);
    static bool IsStepCountingAvailable();
    // Answers on the counter's own thread, later.
    void QueryPedometerData(double from, double to, Handler handler);
    // Waits until every answer given so far has been handed over.
    void WaitForAnswers();
    void Reset();
    ~StepCounterStandIn();

    static constexpr char kNoDeviceError[] = "Step counting is not available on this device.";
    static constexpr char kQueryError[] = "The step count could not be read.";

private:
    void Run();

    std::mutex m_Lock;
    std::condition_variable m_Changed;
    Mode m_Mode = Mode::kTable;
    std::vector<Period> m_Periods;
    std::vector<std::function<void()>> m_Answers;
    int m_Running = 0;
    bool m_Stopping = false;
    std::thread m_Thread;
};
}
