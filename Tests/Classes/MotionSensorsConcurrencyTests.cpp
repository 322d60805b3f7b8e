// Accelerometer samples from the sensor thread while the main thread ends touch frames.

#include "Classes/MotionSensors.h"
#include "Classes/TouchInput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
TEST(MotionSensorsConcurrency, SamplesRaceNoFrameEnds)
{
    std::atomic<bool> stop{false};
    std::atomic<int> added{0};
    std::thread sensor([&] {
        // Timestamp 0 is "no earlier sample", so the list's clock is left as it was.
        while (!stop.load())
        {
            AddAccelerationSample(0.0f, -1.0f, 0.0f, 0.0);
            ++added;
        }
    });
    for (int frame = 0; frame < 2000 || added.load() < 1000; ++frame)
    {
        EndTouchFrame();
        EXPECT_LE(GetAccelerationEventCount(), kMaxAccelerationEventsPerFrame);
    }
    stop = true;
    sensor.join();
    EXPECT_EQ(GetAcceleration(), Vector3f(0.0f, -1.0f, 0.0f));
    ClearAccelerationEvents();
}
}
