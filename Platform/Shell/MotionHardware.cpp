/*
 * Holds sensor state between a side that feeds readings and a side that consumes them, with one
 * mutex around every access. Accelerometer samples are pushed straight to a stored handler and not
 * kept, while gyroscope and device-motion readings are stored, newest over oldest, until polled. A
 * poll succeeds once updates have been started and a reading has been set, in either order.
 */
#include "Platform/Shell/MotionHardware.h"

namespace shell
{
void MotionHardware::SetAvailable(bool accelerometer, bool gyroscope, bool deviceMotion)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_AccelerometerAvailable = accelerometer;
    m_GyroAvailable = gyroscope;
    m_DeviceMotionAvailable = deviceMotion;
}

bool MotionHardware::IsAccelerometerAvailable() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_AccelerometerAvailable;
}

bool MotionHardware::IsGyroAvailable() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_GyroAvailable;
}

bool MotionHardware::IsDeviceMotionAvailable() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_DeviceMotionAvailable;
}

// The handler doubles as the running flag, so an empty one leaves updates stopped. A second start
// replaces the earlier handler and interval.
void MotionHardware::StartAccelerometerUpdates(double interval, AccelerometerHandler handler)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Kept for the getter alone; delivery does not thin out samples by it, so the feeding side has
    // to keep the pace.
    m_AccelerometerInterval = interval;
    m_AccelerometerHandler = std::move(handler);
}

void MotionHardware::StartGyroUpdates(double)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_GyroRunning = true;
}

void MotionHardware::StartDeviceMotionUpdates(double)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_DeviceMotionRunning = true;
}

// Availability and the stored readings survive a stop, so after a restart a poll can return the
// last reading from before it.
void MotionHardware::StopAllUpdates()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_AccelerometerHandler = nullptr;
    m_AccelerometerInterval = 0.0;
    m_GyroRunning = false;
    m_DeviceMotionRunning = false;
}

bool MotionHardware::AreAccelerometerUpdatesRunning() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_AccelerometerHandler != nullptr;
}

double MotionHardware::GetAccelerometerUpdateInterval() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_AccelerometerInterval;
}

void MotionHardware::DeliverAccelerometerSample(double x, double y, double z, double timestamp)
{
    AccelerometerHandler handler;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (!m_AccelerometerAvailable || m_AccelerometerHandler == nullptr)
            return;
        // Copied so that the call below needs no lock: the handler may then stop or restart
        // updates without deadlocking. A stop on another thread after this point does not hold
        // back this one call.
        handler = m_AccelerometerHandler;
    }
    handler(x, y, z, timestamp);
}

void MotionHardware::SetGyroRotationRate(const MotionVector& rate)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_GyroRate = rate;
    m_HasGyroReading = true;
}

void MotionHardware::SetDeviceMotion(const DeviceMotion& motion)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_DeviceMotion = motion;
    m_HasDeviceMotion = true;
}

bool MotionHardware::ReadGyroRotationRate(MotionVector& rate) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // On false the caller's output is left untouched.
    if (!m_GyroRunning || !m_HasGyroReading)
        return false;
    rate = m_GyroRate;
    return true;
}

bool MotionHardware::ReadDeviceMotion(DeviceMotion& motion) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_DeviceMotionRunning || !m_HasDeviceMotion)
        return false;
    motion = m_DeviceMotion;
    return true;
}

void MotionHardware::Reset()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_AccelerometerAvailable = m_GyroAvailable = m_DeviceMotionAvailable = false;
    m_GyroRunning = m_DeviceMotionRunning = false;
    m_AccelerometerInterval = 0.0;
    m_AccelerometerHandler = nullptr;
    // Without clearing these flags, a later start would let polls return the zeroed readings as if
    // they were real.
    m_HasGyroReading = m_HasDeviceMotion = false;
    m_GyroRate = MotionVector();
    m_DeviceMotion = DeviceMotion();
}

MotionHardware& GetMotionHardware()
{
    static MotionHardware hardware;
    return hardware;
}
}
