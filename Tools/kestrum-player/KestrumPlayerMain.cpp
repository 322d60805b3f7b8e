// The player program: the shell's process entry with the engine's entry points, in a window when a
// display exists and the run is interactive, else headless. Prints, last, the frames run, the
// objects the first scene loaded, the wall time and the script allocations of the last frame; in a
// run of more than 120 frames or an endless headless one, a progress line every 60 frames (with the
// CPU time a frame).

#include "Classes/Kestrum/EnginePlayerEntryPoints.h"
#include "Classes/Kestrum/HostRenderingAPIProbe.h"
#include "Classes/Kestrum/PlatformPaths.h"
#include "Classes/Kestrum/ProcessEntry.h"
#include "Classes/ShellInput.h"
#include "Platform/Corvane/System/Clock.h"
#include "Platform/Corvane/System/Cryptography/RandomNumberGenerator.h"
#include "Platform/Shell/HeadlessHost.h"
#include "Platform/Shell/SdlHost.h"
#include "Platform/StoreKit/StoreKitStandIn.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Utilities/MonotonicClock.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/GraphicsDevice/FrameCapture.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Player/Lifecycle/PlayerLoop.h"
#include "Runtime/Scripting/Bridge/ScriptFrameStatistics.h"
#include "Runtime/Serialization/Loading/PreloadManager.h"
#include "Tools/kestrum-player/PlayerAudioCapture.h"
#include "Tools/kestrum-player/PlayerOptions.h"

#include <cinttypes>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <utility>

namespace
{
constexpr int32_t kWindowWidth = 1024;
constexpr int32_t kWindowHeight = 768;
constexpr long kProgressFrames = 60;
// Runs this short print no progress line.
constexpr long kQuietRunFrames = 120;
// A run drawing only its shots draws the frames of this many refreshes before a screenshot line.
constexpr int64_t kShotLeadRefreshes = 4;

double ReadHostVirtualSeconds()
{
    const shell::HeadlessHost* host = shell::HeadlessHost::Get();
    return host != nullptr ? host->GetVirtualSeconds() : 0.0;
}

constexpr int64_t kUnixEpochTicks = 621355968000000000;
constexpr double kTicksPerSecond = 1e7;
int64_t s_StartTicks = 0;

// "-startTime": the game's clock is the start plus the host's virtual time.
int64_t ReadStartedClock()
{
    return s_StartTicks + std::llround(ReadHostVirtualSeconds() * kTicksPerSecond);
}

size_t CountLiveObjects()
{
    dynamic_array<int32_t> ids(MemoryLabel::TempAlloc);
    FindInstanceIDsOfClass(Object::kClassID, ids, FoundObjectOrder::kUnsorted);
    return ids.size();
}

// The engine's entry points, counting what the summary reports and stopping the host after the
// frame limit (which then terminates the application), with the last frame's back buffer written
// to the screenshot path when one is given.
class CountingPlayer final : public EnginePlayerEntryPoints
{
public:
    CountingPlayer(long frameLimit, bool drawOnlyShots, std::string screenshotPath, bool showProgress)
        : m_ShowProgress(showProgress),
          m_FrameLimit(frameLimit),
          m_DrawOnlyShots(drawOnlyShots),
          m_ScreenshotPath(std::move(screenshotPath))
    {
    }

    // The engine's clocks read the host's virtual time from the first scene's load on, not the wall clock.
    void FollowHostClock() { m_FollowHostClock = true; }
    // The sound is mixed a frame at a time into the capture.
    void CaptureAudio(PlayerAudioCapture* capture) { m_AudioCapture = capture; }

    void PlayerLoadFirstScene() override
    {
        // Before the first scene's load, which sets the clocks back to 0.
        if (TimeManager* time = GetTimeManagerIfAny(); time != nullptr && m_FollowHostClock)
            time->SetClock(&ReadHostVirtualSeconds);
        // The script's taps must find the scenes its frames waited for, on any machine.
        if (m_FollowHostClock)
            GetPreloadManager().SetCompleteEveryLoadNextFrame(true);
        EnginePlayerEntryPoints::PlayerLoadFirstScene();
        m_ObjectsLoaded = CountLiveObjects();
        m_SceneLoaded = true;
    }

    void PlayerLoopTick() override
    {
        ++m_Frames;
        m_FrameDrawn = !m_DrawOnlyShots || IsShotFrame();
        SetFramesDrawn(m_FrameDrawn);
        // The store answers on a thread of its own; a scripted run takes what it answered to the
        // frames before into this frame, so that a purchase completes after as many frames on
        // every machine, however fast the frames run.
        if (m_FollowHostClock)
            storekit::StoreKitStandIn::Get().WaitIdle();
        EnginePlayerEntryPoints::PlayerLoopTick();
        if (m_AudioCapture != nullptr)
            m_AudioCapture->AfterFrame();
        shell::HeadlessHost* host = shell::HeadlessHost::Get();
        if (m_FrameLimit > 0 && m_Frames >= m_FrameLimit && host != nullptr)
        {
            TakeScreenshot();
            host->Stop();
        }
        if (m_ShowProgress)
            PrintProgress();
    }

    long frames() const { return m_Frames; }
    // Whether the last frame run was drawn (-drawOnlyShots leaves the frames no shot writes undrawn).
    bool frameDrawn() const { return m_FrameDrawn; }
    // False when a screenshot was asked for and could not be written.
    bool screenshotWritten() const { return m_ScreenshotPath.empty() || m_ScreenshotWritten; }
    size_t objectsLoaded() const { return m_ObjectsLoaded; }
    bool sceneLoaded() const { return m_SceneLoaded; }

private:
    // The last frame, which -screenshot writes, and those of the last refreshes before a screenshot
    // line of the script: at 15 frames a second or more, one of them is the frame the line writes.
    bool IsShotFrame() const
    {
        if (!m_ScreenshotPath.empty() && m_FrameLimit > 0 && m_Frames >= m_FrameLimit)
            return true;
        const shell::HeadlessHost* host = shell::HeadlessHost::Get();
        const int64_t refreshes = host != nullptr ? host->RefreshesBeforeNextShot() : -1;
        return refreshes >= 0 && refreshes < kShotLeadRefreshes;
    }

    void TakeScreenshot()
    {
        if (m_ScreenshotPath.empty())
            return;
        GfxDevice* device = GetGfxDevice();
        m_ScreenshotWritten = device != nullptr && CaptureBackBufferToPNG(*device, m_ScreenshotPath.c_str());
        if (!m_ScreenshotWritten)
            std::fprintf(stderr, "kestrum-player: cannot write the screenshot %s\n", m_ScreenshotPath.c_str());
    }

    // Every 60 frames, for a person watching a long run: the frame, the frame rate and the CPU time
    // a frame (every thread of the process, the driver's included) over the last 60 frames, and the
    // engine objects alive.
    void PrintProgress()
    {
        const double now = GetMonotonicSeconds();
        const double cpu = ProcessCpuSeconds();
        if (m_Frames == 1)
        {
            m_LastProgressTime = now;
            m_LastProgressCpu = cpu;
        }
        if (m_Frames % kProgressFrames != 0)
            return;
        const double elapsed = now - m_LastProgressTime;
        const long frames = m_Frames == kProgressFrames ? kProgressFrames - 1 : kProgressFrames;
        PrintConsole("kestrum-player: frame %ld, %.1f fps, %.2f ms CPU a frame, %zu objects\n", m_Frames,
                     elapsed > 0.0 ? static_cast<double>(frames) / elapsed : 0.0,
                     (cpu - m_LastProgressCpu) * 1000.0 / static_cast<double>(frames), CountLiveObjects());
        m_LastProgressTime = now;
        m_LastProgressCpu = cpu;
    }

    static double ProcessCpuSeconds()
    {
        timespec used{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
        return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9;
    }

    const bool m_ShowProgress;
    double m_LastProgressTime = 0.0;
    double m_LastProgressCpu = 0.0;
    long m_FrameLimit;
    const bool m_DrawOnlyShots;
    bool m_FrameDrawn = true;
    std::string m_ScreenshotPath;
    bool m_ScreenshotWritten = false;
    long m_Frames = 0;
    size_t m_ObjectsLoaded = 0;
    bool m_SceneLoaded = false;
    bool m_FollowHostClock = false;
    PlayerAudioCapture* m_AudioCapture = nullptr;
};

CountingPlayer* s_Player = nullptr;
bool s_ScriptShotsWritten = true;

// A "screenshot PATH" line of the event script: the last frame drawn, at that point of the script.
void WriteScriptShot(const std::string& path)
{
    const bool drawn = s_Player == nullptr || s_Player->frameDrawn();
    GfxDevice* device = GetGfxDevice();
    if (drawn && device != nullptr && CaptureBackBufferToPNG(*device, path.c_str()))
        return;
    std::fprintf(stderr, "kestrum-player: cannot write the screenshot %s%s\n", path.c_str(),
                 drawn ? "" : ": its frame was not drawn (-drawOnlyShots)");
    s_ScriptShotsWritten = false;
}
double s_StartSeconds = 0.0;
std::unique_ptr<PlayerAudioCapture> s_AudioCapture;
bool s_AudioCaptureWritten = true;

// Printed once, at the end of a run that loaded its first scene, after the audio capture is
// written: on return from the process entry or, for a quit requested by the game, when the process
// exits.
void PrintSummary()
{
    static bool printed = false;
    if (printed || s_Player == nullptr || !s_Player->sceneLoaded())
        return;
    printed = true;
    if (s_AudioCapture != nullptr)
        s_AudioCaptureWritten = s_AudioCapture->Write();
    PrintConsole("kestrum-player: %ld frames run, %zu objects loaded (engine objects alive once the first scene "
                 "loaded), %.3f s wall time, %" PRIu64 " script allocations in the last frame\n",
                 s_Player->frames(), s_Player->objectsLoaded(), GetMonotonicSeconds() - s_StartSeconds,
                 GetScriptAllocationsInLastFrame());
    std::fflush(nullptr);
}

void OnStopSignal(int)
{
    shell::HeadlessHost::StopFromSignal();
}

// Why the data folder cannot start the engine, for a person who named the wrong one; empty when
// it holds the managers file.
std::string DescribeUnusableDataFolder(const std::string& folder)
{
    struct stat status
    {
    };
    if (stat(folder.c_str(), &status) != 0)
        return "the data folder " + folder + " does not exist";
    if (!S_ISDIR(status.st_mode))
        return "the data folder " + folder + " is not a folder";
    if (stat(AppendPathName(folder, "enginemanagers").c_str(), &status) != 0)
        return "the data folder " + folder + " holds no \"enginemanagers\" file";
    return std::string();
}

// A window when asked for and possible, else the headless host.
std::unique_ptr<shell::HeadlessHost> MakeHost(bool windowed)
{
    if (windowed)
    {
        std::string error;
        if (std::unique_ptr<shell::SdlHost> window =
                shell::SdlHost::Open("Kestrum", kWindowWidth, kWindowHeight, error))
        {
            if (!window->StartAudio(error))
                std::fprintf(stderr, "kestrum-player: no sound device (%s); playing silently\n", error.c_str());
            return window;
        }
        std::fprintf(stderr, "kestrum-player: no window (%s); running headless\n", error.c_str());
    }
    return std::make_unique<shell::HeadlessHost>();
}
}

int main(int argc, char** argv)
{
    s_StartSeconds = GetMonotonicSeconds();
    PlayerOptions options;
    switch (ParsePlayerOptions(argc, argv, options))
    {
    case PlayerOptionsOutcome::kRun: break;
    case PlayerOptionsOutcome::kHelp: std::fputs(PlayerUsage(), stdout); return 0;
    case PlayerOptionsOutcome::kRefused: return 2;
    }
    const std::string unusable = DescribeUnusableDataFolder(options.dataFolder);
    if (!unusable.empty())
        std::fprintf(stderr, "kestrum-player: %s (-dataFolder names the data folder; kestrum-datagen builds one)\n",
                     unusable.c_str());
    // The bundle is the folder the data folder lies in, for the engine and the platform paths alike.
    SetBundlePath(GetParentFolder(options.dataFolder));
    std::unique_ptr<shell::HeadlessHost> host = MakeHost(options.windowed);
    ShellInput input(*host);
    host->SetTouchInjector(&input.GetTouches());
    host->SetShotSink(&WriteScriptShot);
    std::string error;
    if (!options.eventScript.empty() && !host->InjectScript(options.eventScript, error))
    {
        std::fprintf(stderr, "kestrum-player: event script: %s\n", error.c_str());
        return 2;
    }
    std::unique_ptr<IRenderingAPIProbe> probe;
    if (auto* window = dynamic_cast<shell::SdlHost*>(host.get()))
        probe = std::make_unique<WindowRenderingAPIProbe>(*window);
    else
        probe = std::make_unique<HostRenderingAPIProbe>();

    // A window shows an endless run's progress itself; a run of a given length, windowed or not,
    // prints it, so that the two can be compared frame for frame.
    const bool headless = dynamic_cast<shell::SdlHost*>(host.get()) == nullptr;
    CountingPlayer player(options.frames, options.drawOnlyShots, options.screenshotPath,
                          options.frames == 0 ? headless : options.frames > kQuietRunFrames);
    player.SetDataFolder(options.dataFolder);
    // A scripted run shows the same frames on every run, in a window too: its time is the script's
    // refreshes.
    if (!options.eventScript.empty())
        player.FollowHostClock();
    if (options.startTime >= 0)
    {
        s_StartTicks = kUnixEpochTicks + options.startTime * static_cast<int64_t>(kTicksPerSecond);
        corvane::SetClockSource(&ReadStartedClock);
        // The install identifier and every other random byte follow the start too, so two runs
        // from the same start with the same events write the same save.
        System::Security::Cryptography::RandomNumberGenerator::SeedForReplay(static_cast<uint64_t>(options.startTime));
    }
    if (!options.audioCapturePath.empty())
    {
        s_AudioCapture = std::make_unique<PlayerAudioCapture>(options.audioCapturePath);
        s_AudioCapture->Prepare();
        player.CaptureAudio(s_AudioCapture.get());
    }
    s_Player = &player;
    std::atexit(&PrintSummary);
    std::signal(SIGINT, &OnStopSignal);
    std::signal(SIGTERM, &OnStopSignal);

    const int status = KestrumMain(argc, argv, *host, player, *probe);
    PrintSummary();
    const bool screenshotWritten = player.screenshotWritten();
    s_Player = nullptr;
    if (status == 0 && (!screenshotWritten || !s_ScriptShotsWritten || !s_AudioCaptureWritten))
        return 1;
    return status;
}
