/*
 * Delivers mixed audio blocks to a clocked thread or an SDL device, and holds the driver list and
 * the hooks tests use to steer both. CreateOutput picks an Output by driver kind and starts it;
 * from then on FillStreams runs before each MixBlock, on the output's own thread, on SDL's
 * callback, or inside Advance under the manual clock. The driver list and the registered systems
 * are shared by all systems behind g_DriverLock, while the manual clock is a separate atomic flag.
 * A test therefore sets drivers and clock first, then starts a system, advances it and takes the
 * captured frames.
 */
#include "Platform/FMOD/Output.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace akit::detail
{
namespace
{
// Guards the scripted flag, the scripted list and the system list below; g_ManualClock is atomic
// because it is read without this lock.
std::mutex g_DriverLock;
bool g_ScriptedDrivers = false;
std::vector<Test::Driver> g_Drivers;
std::vector<SystemImpl*> g_Systems;
std::atomic<bool> g_ManualClock{false};

// The id depends on the name alone, so a device keeps its guid when its index changes, and equal
// names give equal guids.
Guid GuidOfName(const std::string& name)
{
    // A stable identifier per device name (FNV-1a spread over the 16 bytes).
    Guid guid{};
    uint64_t hash = 1469598103934665603ull;
    for (char c : name)
        hash = (hash ^ uint8_t(c)) * 1099511628211ull;
    // The 64-bit hash is cut into its low 32 bits, bits 32 to 47 and bits 48 to 63, which uses it
    // up; the last eight bytes each need a further hash round.
    guid.data1 = uint32_t(hash);
    guid.data2 = uint16_t(hash >> 32);
    guid.data3 = uint16_t(hash >> 48);
    for (int i = 0; i < 8; ++i)
    {
        hash = (hash ^ uint8_t(i)) * 1099511628211ull;
        guid.data4[i] = uint8_t(hash >> 24);
    }
    return guid;
}

// Mixes on a thread at the pace of a real device, or only when the test advances the clock.
class ClockedOutput : public Output
{
public:
    ClockedOutput(SystemImpl& system, bool capture) : m_System(system), m_Capture(capture) {}
    ~ClockedOutput() override { Stop(); }

    // With the manual clock no thread is made and blocks are mixed only through Advance. The flag
    // is read once, here, so changing it later does not affect an output that has started.
    Result Start() override
    {
        if (ManualClock())
            return kOk;
        // Cleared before the thread exists, so that Run does not see the true left by an earlier
        // Stop and leave at once.
        m_Stop = false;
        try
        {
            m_Thread = std::thread([this] { Run(); });
        }
        catch (const std::system_error&)
        {
            return kErrOutputInit;
        }
        return kOk;
    }

    // Can be called repeatedly, and without a thread: joinable is then false. The destructor
    // relies on it, because Run uses this object and destroying a joinable std::thread ends the
    // process.
    void Stop() override
    {
        {
            // The flag changes under the lock so that Run cannot test it, miss the notify and then
            // sleep through a whole period.
            std::lock_guard<std::mutex> guard(m_Lock);
            m_Stop = true;
        }
        m_Wake.notify_all();
        if (m_Thread.joinable())
            m_Thread.join();
    }

    void Advance(unsigned int frames) override { MixFrames(frames); }

    // Swapping hands over the captured frames and leaves the buffer empty, so each call returns
    // only what was mixed since the last one.
    std::vector<float> TakeCaptured() override
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        std::vector<float> frames;
        frames.swap(m_Captured);
        return frames;
    }

private:
    void MixFrames(unsigned int frames)
    {
        const unsigned int block = m_System.dspBufferLength;
        const size_t channels = size_t(m_System.OutputChannels());
        m_Block.resize(block * channels);
        // Mixes whole blocks only, rounding up: with a block of 512, a request for 1000 frames
        // runs twice and yields 1024.
        for (unsigned int done = 0; done < frames; done += block)
        {
            m_System.FillStreams();
            m_System.MixBlock(m_Block.data(), block);
            if (m_Capture)
            {
                std::lock_guard<std::mutex> guard(m_Lock);
                m_Captured.insert(m_Captured.end(), m_Block.begin(), m_Block.end());
            }
        }
    }

    void Run()
    {
        // Seconds per block: 512 frames at 48000 Hz give about 10.7 ms.
        const auto period = std::chrono::duration<double>(double(m_System.dspBufferLength) / m_System.EffectiveRate());
        auto next = std::chrono::steady_clock::now();
        std::unique_lock<std::mutex> guard(m_Lock);
        while (!m_Stop)
        {
            // The deadline advances from the previous deadline, not from the current time, so
            // mixing time does not add up as drift. After a late block the next wait returns at
            // once until the thread has caught up.
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
            if (m_Wake.wait_until(guard, next, [this] { return m_Stop; }))
                break;
            // MixFrames takes m_Lock itself when capturing, and the mutex is not recursive, so
            // holding it here would deadlock. Releasing it also lets Stop set its flag during a
            // mix.
            guard.unlock();
            MixFrames(m_System.dspBufferLength);
            guard.lock();
        }
    }

    // Held by reference and used from the mixing thread, so the system has to outlive its output.
    SystemImpl& m_System;
    bool m_Capture;
    std::mutex m_Lock;
    std::condition_variable m_Wake;
    bool m_Stop = false;
    std::thread m_Thread;
    std::vector<float> m_Block;
    // Interleaved samples, filled by the mixing side and emptied by TakeCaptured, both under
    // m_Lock.
    std::vector<float> m_Captured;
};

// The driver name of the system's default output, which SDL opens without a device name.
constexpr char kSdlDefaultDevice[] = "Default output device";

// An SDL audio device; SDL's audio thread pulls the blocks.
class SdlOutput : public Output
{
public:
    SdlOutput(SystemImpl& system, std::string name) : m_System(system), m_Name(std::move(name)) {}
    ~SdlOutput() override { Stop(); }

    Result Start() override
    {
        SDL_AudioSpec want{};
        want.freq = m_System.EffectiveRate();
        want.format = AUDIO_F32SYS;
        want.channels = uint8_t(m_System.OutputChannels());
        // The SDL field has 16 bits, so a length of 65536 would wrap to 0; the cap is the largest
        // power of two that fits.
        want.samples = uint16_t(std::min<unsigned int>(m_System.dspBufferLength, 32768));
        want.callback = Pull;
        want.userdata = this;
        SDL_AudioSpec have{};
        // The final 0 allows no format changes, so SDL converts where the hardware differs, and
        // Pull can count on float samples and the requested channel count without reading have.
        m_Device = SDL_OpenAudioDevice(m_Name == kSdlDefaultDevice ? nullptr : m_Name.c_str(), 0, &want, &have, 0);
        if (m_Device == 0)
            return kErrOutputInit;
        // SDL opens devices paused; Pull is not called until this line.
        SDL_PauseAudioDevice(m_Device, 0);
        return kOk;
    }

    void Stop() override
    {
        // Closing ends the callbacks, so Pull no longer uses this object once the destructor has
        // run.
        if (m_Device)
            SDL_CloseAudioDevice(m_Device);
        m_Device = 0;
    }

    void Advance(unsigned int) override {}

private:
    static void Pull(void* user, Uint8* stream, int length)
    {
        SdlOutput& self = *static_cast<SdlOutput*>(user);
        // SDL gives the length in bytes: 4096 bytes of stereo float are 4096 / 4 / 2 = 512 frames.
        const unsigned int frames = unsigned(length) / sizeof(float) / unsigned(self.m_System.OutputChannels());
        self.m_System.FillStreams();
        self.m_System.MixBlock(reinterpret_cast<float*>(stream), frames);
    }

    SystemImpl& m_System;
    std::string m_Name;
    SDL_AudioDeviceID m_Device = 0;
};
}

bool ManualClock()
{
    return g_ManualClock;
}

// Returns a copy, so callers can use it without the lock. A scripted list replaces the real one
// entirely, even when it is empty.
std::vector<Test::Driver> CurrentDrivers()
{
    std::lock_guard<std::mutex> guard(g_DriverLock);
    if (g_ScriptedDrivers)
        return g_Drivers;
    std::vector<Test::Driver> drivers;
    const auto addSdlDevice = [&drivers](const char* name) {
        Test::Driver device;
        device.name = name;
        device.guid = GuidOfName(device.name);
        device.kind = Test::DriverKind::kSdl;
        drivers.push_back(device);
    };
    // SDL's devices are offered once the host has started SDL's audio (a windowed player), the
    // system's default output first: driver 0 is the one a system plays through unless told
    // otherwise.
    if (SDL_WasInit(SDL_INIT_AUDIO))
    {
        // SDL may return -1 when it cannot list the devices; both the test and the loop below then
        // add nothing.
        const int count = SDL_GetNumAudioDevices(0);
        if (count > 0)
            addSdlDevice(kSdlDefaultDevice);
        for (int i = 0; i < count; ++i)
            if (const char* name = SDL_GetAudioDeviceName(i, 0))
                addSdlDevice(name);
    }
    // Added last in every unscripted list, so that list is never empty; without SDL audio it is
    // driver 0.
    Test::Driver null;
    null.name = "null";
    null.guid = GuidOfName(null.name);
    drivers.push_back(null);
    return drivers;
}

// A system has to be taken out before it is destroyed, since SetDrivers writes through these
// pointers. Removing one that is not listed does nothing.
void RegisterSystem(SystemImpl* system, bool live)
{
    std::lock_guard<std::mutex> guard(g_DriverLock);
    if (live)
        g_Systems.push_back(system);
    else
        g_Systems.erase(std::remove(g_Systems.begin(), g_Systems.end(), system), g_Systems.end());
}

// On success the caller owns the output, already started; on failure *output stays null. noSound
// overrides the driver, giving a clocked output that does not capture.
Result CreateOutput(SystemImpl& system, const Test::Driver* driver, bool noSound, Output** output)
{
    *output = nullptr;
    Output* created = nullptr;
    if (!noSound && driver && driver->kind == Test::DriverKind::kSdl)
        created = new (std::nothrow) SdlOutput(system, driver->name);
    else
        created =
            new (std::nothrow) ClockedOutput(system, !noSound && driver && driver->kind == Test::DriverKind::kCapture);
    if (!created)
        return kErrMemory;
    Result result = created->Start();
    if (result != kOk)
    {
        delete created;
        return result;
    }
    *output = created;
    return kOk;
}
}

namespace akit::Test
{
using namespace detail;

void SetDrivers(const std::vector<Driver>& drivers)
{
    std::lock_guard<std::mutex> guard(g_DriverLock);
    g_ScriptedDrivers = true;
    g_Drivers = drivers;
    // Raises a flag in each registered system instead of calling into it while g_DriverLock is
    // held.
    for (SystemImpl* system : g_Systems)
        system->driverListChanged = true;
}

void ResetDrivers()
{
    std::lock_guard<std::mutex> guard(g_DriverLock);
    g_ScriptedDrivers = false;
    g_Drivers.clear();
}

void SetManualClock(bool manual)
{
    g_ManualClock = manual;
}

// Mixes on the calling thread, so a clocked output has its frames ready on return. An SDL output
// ignores the call, and the result is still kOk.
Result Advance(System* system, unsigned int frames)
{
    SystemImpl* impl = static_cast<SystemImpl*>(system);
    if (!impl || !impl->initialised || !impl->output)
        return kErrInitialization;
    impl->output->Advance(frames);
    return kOk;
}

std::vector<float> TakeCaptured(System* system)
{
    SystemImpl* impl = static_cast<SystemImpl*>(system);
    return impl && impl->output ? impl->output->TakeCaptured() : std::vector<float>{};
}

void HoldOpens(bool hold)
{
    SetHoldOpens(hold);
}

RolloffCallback GetRolloffCallback(System* system)
{
    SystemImpl* impl = static_cast<SystemImpl*>(system);
    if (!impl)
        return nullptr;
    std::lock_guard<std::recursive_mutex> guard(impl->lock);
    return impl->rolloffCallback;
}

bool GetListenerAttributes(System* system, Vector* position, Vector* velocity, Vector* forward, Vector* up)
{
    SystemImpl* impl = static_cast<SystemImpl*>(system);
    if (!impl)
        return false;
    std::lock_guard<std::recursive_mutex> guard(impl->lock);
    // The order has to match impl->listener: position, velocity, forward, up. Null outputs are
    // skipped, and one hold of the lock covers all four copies.
    Vector* outputs[4] = {position, velocity, forward, up};
    for (int i = 0; i < 4; ++i)
    {
        if (outputs[i])
            *outputs[i] = impl->listener[i];
    }
    return true;
}
}
