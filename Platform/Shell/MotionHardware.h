#pragma once

#include <functional>
#include <mutex>

namespace shell
{
struct MotionVector
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct MotionAttitude
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 1.0;
};

struct DeviceMotion
{
    MotionAttitude attitude;
    MotionVector rotationRate;
    MotionVector userAcceleration;
    MotionVector gravity;
};

// The device's motion sensors as the host knows them: which exist, their latest readings, and the
// accelerometer's subscriber. The host (SDL sensors, an input script) feeds it; the engine's sensor
// module subscribes and polls. Readings are taken and given under one lock, so a sample may come
// from any thread.
class MotionHardware
{
public:
    typedef std::function<void(double x, double y, double z, double timestamp)> AccelerometerHandler;

    void SetAvailable(bool accelerometer, bool gyroscope, bool deviceMotion);
    bool IsAccelerometerAvailable() const;
    bool IsGyroAvailable() const;
    bool IsDeviceMotionAvailable() const;

    // Samples are handed to the handler while updates run, every `interval` seconds at most.
    void StartAccelerometerUpdates(double interval, AccelerometerHandler handler);
    void StartGyroUpdates(double interval);
    void StartDeviceMotionUpdates(double interval);
    void StopAllUpdates();
    bool AreAccelerometerUpdatesRunning() const;
    double GetAccelerometerUpdateInterval() const;

    // A sample from the device; dropped while accelerometer updates are stopped. The handler runs
    // on the caller's thread, outside the lock.
    void DeliverAccelerometerSample(double x, double y, double z, double timestamp);
    void SetGyroRotationRate(const MotionVector& rate);
    void SetDeviceMotion(const DeviceMotion& motion);
    // False while gyroscope or device-motion updates are stopped or no reading arrived yet.
    bool ReadGyroRotationRate(MotionVector& rate) const;
    bool ReadDeviceMotion(DeviceMotion& motion) const;

    // Forgets availability, readings and subscriptions.
    void Reset();

private:
    mutable std::mutex m_Mutex;
    bool m_AccelerometerAvailable = false;
    bool m_GyroAvailable = false;
    bool m_DeviceMotionAvailable = false;
    bool m_GyroRunning = false;
    bool m_DeviceMotionRunning = false;
    double m_AccelerometerInterval = 0.0;
    AccelerometerHandler m_AccelerometerHandler;
    bool m_HasGyroReading = false;
    bool m_HasDeviceMotion = false;
    MotionVector m_GyroRate;
    DeviceMotion m_DeviceMotion;
};

// The process's motion hardware.
MotionHardware& GetMotionHardware();
}
