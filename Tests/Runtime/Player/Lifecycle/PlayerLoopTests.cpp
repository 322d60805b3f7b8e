// One frame of the player loop: the order of its steps through the module hooks, with and without
// fixed steps, the frame-rate rule, the recursion guard, rendering and presenting.

#include "Classes/ScreenManagerIPhone.h"
#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Modules/IAudio.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/GraphicsDevice/NullGfxDevice.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/Player/Lifecycle/PlayerLoop.h"
#include "Runtime/Player/Lifecycle/PlayerShutdown.h"
#include "Runtime/Serialization/Loading/PreloadManager.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// One list shared by the hooks, the audio module, the screen and the network managers, so the
// order between them can be checked as well as the order within each. It is a function static
// because the recording lambdas capture nothing and need a place they can reach without an object.
std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

// These entries contain spaces, so they cannot be mistaken for hook names, which are recorded as
// bare field names.
class RecordingAudio : public IAudio
{
public:
    void MediaOnSceneUnload() override { Journal().push_back("audio scene replace"); }
    void FixedUpdate() override { Journal().push_back("audio fixed"); }
    void Update() override { Journal().push_back("audio update"); }
    void MediaOnRender() override { Journal().push_back("audio after render"); }
};

// A device without hardware that counts what the loop asks of it and can be lost.
class CountingDevice : public NullGfxDevice
{
public:
    // Setting lost makes the device invalid, and HandleInvalidState refuses to repair it, so a
    // frame that meets a lost device has to cope without one.
    bool IsValidState() const override { return !lost; }
    bool HandleInvalidState() override { return false; }
    void PresentFrame() override { ++presents; }
    // The base version still runs, because the interactive test later asks the device whether it
    // is inside a frame.
    void BeginFrame() override
    {
        ++frames;
        NullGfxDevice::BeginFrame();
    }

    bool lost = false;
    int presents = 0;
    int frames = 0;
};

// The phone's screen, noting which display the frame selects.
class RecordingScreen : public ScreenManagerIPhone
{
public:
    // The base class is not called: the test needs to know which display was chosen and when, not
    // to switch anything.
    void SelectDisplay(int32_t displayIndex) override
    {
        Journal().push_back("selectDisplay " + std::to_string(displayIndex));
    }
};

// A legacy network manager of the slot it sits in, noting its per-frame step and its quit.
class RecordingNetworkManager : public GlobalGameManager
{
public:
    // Both test managers report this class id, whichever of the two slots they sit in. They are
    // told apart by name, which the test sets to the slot number, giving entries such as "network
    // update 13".
    static constexpr int32_t kNetworkManagerClassID = 149;

    RecordingNetworkManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    int32_t GetDynamicClassID() const override { return kNetworkManagerClassID; }
    void NetworkUpdate() override { Journal().push_back("network update " + name); }
    void NetworkOnApplicationQuit() override { Journal().push_back("network quit " + name); }

    std::string name;
};

// Both macros expect a variable called hooks in the enclosing scope. The field name is turned into
// the journal text, so renaming a hook also changes the strings that the expected lists below must
// contain.
#define RECORD_HOOK(entry) hooks.entry = [] { Journal().push_back(#entry); }
// The literal " " joins the stringised name at compile time, so display 0 gives
// "renderDisplayCameras 0".
#define RECORD_DISPLAY_HOOK(entry)                                                                                     \
    hooks.entry = [](int32_t display) { Journal().push_back(#entry " " + std::to_string(display)); }

// A hook that is not listed here keeps the function it had before and leaves no entry, so the
// exact comparisons below would not notice when it runs. A new hook should be added here and to
// the expected lists together.
void RecordEveryHook(PlayerLoopHooks& hooks)
{
    RECORD_HOOK(physicsFixedUpdate);
    RECORD_HOOK(physicsUpdate);
    RECORD_HOOK(physicsBeforeFirstFixedStep);
    RECORD_HOOK(physicsAfterRender);
    RECORD_HOOK(physicsPaused);
    RECORD_HOOK(physics2DFixedUpdate);
    RECORD_HOOK(physics2DUpdate);
    RECORD_HOOK(animationUpdate);
    RECORD_HOOK(textRenderingUpdate);
    RECORD_HOOK(particlesBeginUpdate);
    RECORD_HOOK(particlesEndUpdate);
    RECORD_HOOK(directorPrepareFrame);
    RECORD_HOOK(directorFixedStep);
    RECORD_HOOK(directorPhase0);
    RECORD_HOOK(directorPhase1);
    RECORD_HOOK(directorPhase2);
    RECORD_HOOK(directorPhase3);
    RECORD_HOOK(directorPhase4);
    RECORD_HOOK(directorPhase5);
    RECORD_HOOK(directorPhase6);
    RECORD_HOOK(speedTreeWindUpdate);
    RECORD_HOOK(globalIlluminationUpdate);
    RECORD_HOOK(webRequestsUpdate);
    RECORD_HOOK(canvasBatchUpdate);
    RECORD_HOOK(canvasLayoutUpdate);
    RECORD_HOOK(canvasWillRender);
    RECORD_HOOK(canvasRenderCameras);
    RECORD_HOOK(canvasRenderOverlay);
    RECORD_DISPLAY_HOOK(canvasRenderDisplay);
    RECORD_DISPLAY_HOOK(imguiRenderDisplay);
    RECORD_HOOK(imguiBeginFrame);
    RECORD_HOOK(backgroundWorkerCallbacks);
    RECORD_HOOK(assetBundleStreamFeeders);
    RECORD_HOOK(rendererSceneUpdateVisibility);
    RECORD_HOOK(rendererSceneEndFrame);
    // Written out by hand because its argument is an age and not a display; the frame is expected
    // to pass 15.
    hooks.releaseTemporaryRenderTextures = [](int32_t maxAge) {
        Journal().push_back("releaseTemporaryRenderTextures " + std::to_string(maxAge));
    };
    RECORD_HOOK(proceduralMaterialsUpdate);
    RECORD_HOOK(renderersUpdate);
    RECORD_HOOK(skinnedMeshesUpdate);
    RECORD_HOOK(updateCamerasWithoutRendering);
    RECORD_HOOK(renderOffscreenCameras);
    RECORD_DISPLAY_HOOK(renderDisplayCameras);
    RECORD_HOOK(applyDeferredShaderChanges);
    RECORD_HOOK(deliverPlatformNotifications);
    RECORD_HOOK(deliverGameCenterCallback);
}

// The loop with every hook recording, a recording audio module, a device, a 60 Hz screen and a
// time manager on a manual clock.
class PlayerLoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureSceneGraphStarted();
        InitializeManagerSlotTable();
        ClearManagerTable();
        // The hooks are copied and the device and screen pointers kept before any of them is
        // replaced. Doing this after RecordEveryHook would save the recording hooks and leave them
        // installed for later tests.
        m_EngineHooks = GetPlayerLoopHooks();
        m_EngineDevice = GetGfxDevice();
        m_EngineScreen = GetScreenManager();
        RecordEveryHook(GetPlayerLoopHooks());
        SetAudioModule(&m_Audio);
        SetGfxDevice(&m_Device);
        m_Screen.UpdateScreenFromSurface(640, 480, kLandscapeLeft);
        SetScreenManager(&m_Screen);
        // The manual clock is set before ResetTime, which follows SetClock so that time starts
        // from the test's clock instead of the real one. From here on, time moves when a test adds
        // to ManualClock::now.
        ManualClock::now = 100.0;
        m_Time = ProduceManager<TimeManager>();
        m_Time->Reset();
        m_Time->SetClock(&ManualClock::Read);
        m_Time->ResetTime();
        SetManagerInSlot(kTimeManagerSlot, m_Time);
        // This comes last, so that anything recorded while setting up is dropped.
        Journal().clear();
    }

    void TearDown() override
    {
        // The modules' own hooks serve the tests after this one.
        GetPlayerLoopHooks() = m_EngineHooks;
        // The audio module, device and screen are members of the fixture. The globals must stop
        // pointing at them before the fixture is destroyed.
        SetAudioModule(nullptr);
        SetGfxDevice(m_EngineDevice);
        SetScreenManager(m_EngineScreen);
        // The target frame rate is global state that the frame-rate test changes; -1 means no
        // target from scripts.
        SetTargetFrameRate(-1);
        // The table lets go of the time manager before it is deleted, so no slot is left with a
        // dangling pointer.
        ClearManagerTable();
        DeleteObjectImmediately(m_Time);
        ReleasePreloadManager();
    }

    // Frames until the time manager steps normally: the first after a reset runs one fixed step
    // at time 0, the second one fixed step of the first delta.
    void RunTwoWarmUpFrames()
    {
        // Without these two frames, the special fixed steps after a reset would turn up in a
        // test's journal and in its step count. The journal is cleared afterwards, so each test
        // compares just the frames it runs itself.
        PlayerLoop(true, true);
        ManualClock::now += 0.02;
        PlayerLoop(true, true);
        Journal().clear();
    }

    RecordingAudio m_Audio;
    CountingDevice m_Device;
    RecordingScreen m_Screen;
    TimeManager* m_Time = nullptr;
    PlayerLoopHooks m_EngineHooks;
    GfxDevice* m_EngineDevice = nullptr;
    ScreenManager* m_EngineScreen = nullptr;
};

// The steps from the start of a frame up to its fixed steps. canvasBatchUpdate also occurs in the
// list after the fixed steps, so a frame has it twice and its position matters, not just its
// presence.
const std::vector<std::string> kBeforeFixedSteps = {"webRequestsUpdate",
                                                    "backgroundWorkerCallbacks",
                                                    "assetBundleStreamFeeders",
                                                    "rendererSceneUpdateVisibility",
                                                    "releaseTemporaryRenderTextures 15",
                                                    "textRenderingUpdate",
                                                    "canvasBatchUpdate",
                                                    "deliverPlatformNotifications",
                                                    "directorPrepareFrame"};
// These steps run once per frame, whatever the number of fixed steps. animationUpdate is here and
// in FixedStep too: a frame with two fixed steps runs it three times.
// updateCamerasWithoutRendering belongs to a batch frame; an interactive frame renders the cameras
// instead.
const std::vector<std::string> kAfterFixedSteps = {"physicsUpdate",
                                                   "physics2DUpdate",
                                                   "imguiBeginFrame",
                                                   "speedTreeWindUpdate",
                                                   "directorPhase2",
                                                   "directorPhase3",
                                                   "animationUpdate",
                                                   "directorPhase4",
                                                   "particlesBeginUpdate",
                                                   "directorPhase5",
                                                   "canvasBatchUpdate",
                                                   "canvasLayoutUpdate",
                                                   "canvasWillRender",
                                                   "audio update",
                                                   "physicsAfterRender",
                                                   "particlesEndUpdate",
                                                   "proceduralMaterialsUpdate",
                                                   "renderersUpdate",
                                                   "globalIlluminationUpdate",
                                                   "skinnedMeshesUpdate",
                                                   "audio after render",
                                                   "directorPhase6",
                                                   "canvasRenderCameras",
                                                   "canvasRenderOverlay",
                                                   "updateCamerasWithoutRendering",
                                                   "rendererSceneEndFrame",
                                                   "applyDeferredShaderChanges",
                                                   "deliverGameCenterCallback"};

// physicsBeforeFirstFixedStep appears in the first fixed step of a frame, directly after
// directorFixedStep. Later steps of the same frame are built with false and leave it out.
std::vector<std::string> FixedStep(bool first)
{
    std::vector<std::string> step = {"directorFixedStep"};
    if (first)
        step.push_back("physicsBeforeFirstFixedStep");
    step.insert(step.end(), {"audio fixed", "directorPhase0", "animationUpdate", "physicsFixedUpdate",
                             "physics2DFixedUpdate", "directorPhase1"});
    return step;
}

std::vector<std::string> Concatenate(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(PlayerLoopTest, ABatchFrameWithTwoFixedStepsRunsEveryStepInOrder)
{
    RunTwoWarmUpFrames();
    // The time manager turns these 0.045 seconds into two fixed steps. Comparing the whole
    // journal, instead of searching it, also catches a step that runs once too often or in the
    // wrong place.
    ManualClock::now += 0.045;
    PlayerLoop(true, true);
    EXPECT_EQ(Journal(), Concatenate({kBeforeFixedSteps, FixedStep(true), FixedStep(false), kAfterFixedSteps}));
    EXPECT_EQ(GetPlayerFrameTimings()->fixedStepCount, 2);
}

TEST_F(PlayerLoopTest, AFrameWithoutAFixedStepStillRunsThePhysicsUpdate)
{
    RunTwoWarmUpFrames();
    // One millisecond is too short for a fixed step. The expected journal is then the two outer
    // lists joined directly, with physicsUpdate still in the second.
    ManualClock::now += 0.001;
    PlayerLoop(true, true);
    EXPECT_EQ(Journal(), Concatenate({kBeforeFixedSteps, kAfterFixedSteps}));
    EXPECT_EQ(GetPlayerFrameTimings()->fixedStepCount, 0);
}

TEST_F(PlayerLoopTest, AFrameAtTimeScaleZeroCallsThePausedPhysicsHookAndNoFixedStep)
{
    RunTwoWarmUpFrames();
    // The clock moves by the same 0.045 seconds that give two fixed steps at normal scale, so
    // their absence here is due to the scale of zero.
    m_Time->SetTimeScale(0.0f);
    ManualClock::now += 0.045;
    PlayerLoop(true, true);
    const auto paused = std::find(Journal().begin(), Journal().end(), "physicsPaused");
    // The assertion stops the test before an end iterator is dereferenced. The check after it
    // reads the neighbouring entry: physicsPaused stands where the fixed steps would begin, right
    // behind directorPrepareFrame.
    ASSERT_NE(paused, Journal().end());
    EXPECT_EQ(*(paused - 1), "directorPrepareFrame");
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "physicsFixedUpdate"), 0);
    EXPECT_EQ(GetPlayerFrameTimings()->fixedStepCount, 0);
}

TEST_F(PlayerLoopTest, ALostDeviceSkipsTheStepsThatNeedIt)
{
    RunTwoWarmUpFrames();
    // The device is lost after the warm-up, so those frames run normally and the skipping belongs
    // to this frame.
    m_Device.lost = true;
    ManualClock::now += 0.001;
    PlayerLoop(true, true);
    for (const char* skipped : {"physicsAfterRender", "skinnedMeshesUpdate", "audio after render", "directorPhase6"})
        EXPECT_EQ(std::count(Journal().begin(), Journal().end(), skipped), 0) << skipped;
    // renderersUpdate is the counter-check: the frame goes on past the lost device and leaves out
    // particular steps, instead of stopping early.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "renderersUpdate"), 1);
}

TEST_F(PlayerLoopTest, AnInteractiveFrameRendersDisplayZeroAndPresentsOnce)
{
    RunTwoWarmUpFrames();
    // The count is taken relative to this value, so the result does not depend on whether the
    // warm-up frames presented.
    const int presentsBefore = m_Device.presents;
    PlayerLoop(false, true);
    // std::search needs these six entries next to each other, so nothing recorded may slip in
    // between them. Display 0 is selected before drawing and once more after the IMGUI pass.
    const std::vector<std::string> render = {"renderOffscreenCameras", "selectDisplay 0",      "renderDisplayCameras 0",
                                             "canvasRenderDisplay 0",  "imguiRenderDisplay 0", "selectDisplay 0"};
    const auto first = std::search(Journal().begin(), Journal().end(), render.begin(), render.end());
    EXPECT_NE(first, Journal().end());
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "updateCamerasWithoutRendering"), 0);
    EXPECT_EQ(m_Device.presents, presentsBefore + 1);
    // By the end of the loop the device frame is closed and the rendered flag is down again, ready
    // for the next frame.
    EXPECT_FALSE(m_Device.IsInsideFrame());
    EXPECT_FALSE(IsFrameRendered());
}

TEST_F(PlayerLoopTest, RenderingOnALostDeviceThatCannotRecoverDrawsAndPresentsNothing)
{
    m_Device.lost = true;
    LogRecorder log;
    // RenderFrame is called directly, without the loop around it. The device reports itself
    // invalid and cannot recover, so not even BeginFrame is reached, and the single log entry is
    // the sole trace of the call.
    RenderFrame(true);
    EXPECT_EQ(m_Device.frames, 0);
    EXPECT_EQ(m_Device.presents, 0);
    EXPECT_TRUE(Journal().empty());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "Skipped rendering frame because GfxDevice is in invalid state (device lost)");
}

TEST_F(PlayerLoopTest, ALoopEnteredFromInsideAFrameReportsTheRecursionAfterAdvancingTime)
{
    RunTwoWarmUpFrames();
    // This hook runs in the middle of a frame, so the nested call meets a loop that is still
    // active. It replaces the recording version, which is why the journal gets "nested" in place
    // of canvasLayoutUpdate.
    GetPlayerLoopHooks().canvasLayoutUpdate = [] {
        Journal().push_back("nested");
        PlayerLoop(true, true);
    };
    const int32_t framesBefore = m_Time->GetFrameCount();
    LogRecorder log;
    ManualClock::now += 0.001;
    PlayerLoop(true, true);
    // Two frames are counted for one outer call, because the nested call advances time before it
    // reaches the recursion guard. It stops there before webRequestsUpdate, the first recorded
    // step, which therefore appears once and not twice.
    EXPECT_EQ(m_Time->GetFrameCount(), framesBefore + 2);
    // The nested call stopped at the guard; the outer frame went on to its end.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "webRequestsUpdate"), 1);
    EXPECT_EQ(Journal().back(), "deliverGameCenterCallback");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].message.find("the PlayerLoop internal function has been called recursively"),
              std::string::npos);
    // The guard is down again: the next frame runs.
    Journal().clear();
    // The nesting hook has to go, or the next frame would recurse as well. The loop accepts an
    // empty hook and still gets to its last step.
    GetPlayerLoopHooks().canvasLayoutUpdate = nullptr;
    PlayerLoop(true, true);
    EXPECT_EQ(Journal().back(), "deliverGameCenterCallback");
}

TEST_F(PlayerLoopTest, TheTargetFrameRateFollowsVSyncOrTheScriptTargetWithinOneToOneThousand)
{
    // With vertical sync the rate is the screen's 60 Hz divided by the count: 60 / 2 = 30, and 60
    // / 3 = 20 even though the target says 5000. With a count of 0 the script target decides: -1
    // and 0 mean no target and give the ceiling of 1000, 5000 is cut to 1000, and 45 is used as it
    // is.
    const struct
    {
        int32_t vSyncCount;
        int32_t target;
        float expected;
    } rows[] = {{2, -1, 30.0f},  {1, -1, 60.0f},     {3, 5000, 20.0f}, {0, -1, 1000.0f},
                {0, 0, 1000.0f}, {0, 5000, 1000.0f}, {0, 45, 45.0f}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "vSyncCount " << row.vSyncCount << ", target " << row.target);
        SetTargetFrameRate(row.target);
        EXPECT_FLOAT_EQ(ComputeTargetFrameRate(row.vSyncCount), row.expected);
    }
}

TEST_F(PlayerLoopTest, PresentingResetsTheFrameTimingsAndModeZeroPresentsOnlyUntilTheFirstPresent)
{
    // Non-zero values are planted first, so that the zeros read after the present prove a reset.
    GetPlayerFrameTimings()->behaviourTime = 42;
    GetPlayerFrameTimings()->fixedStepCount = 3;
    // Mode 1 presents on each of the two calls, although this test has rendered no frame. By then
    // a first present has happened, so mode 0 adds nothing and the count stays at 2.
    PresentIfRendered(1);
    EXPECT_EQ(GetPlayerFrameTimings()->behaviourTime, 0);
    EXPECT_EQ(GetPlayerFrameTimings()->fixedStepCount, 0);
    PresentIfRendered(1);
    EXPECT_EQ(m_Device.presents, 2);
    PresentIfRendered(0);
    EXPECT_EQ(m_Device.presents, 2);
    EXPECT_TRUE(IsFramePresentedOnce());
}
}

TEST_F(PlayerLoopTest, TheNetworkManagersInTheirSlotsGetTheirFrameStepAfterTheAnimationAndTheirQuit)
{
    RunTwoWarmUpFrames();
    RecordingNetworkManager* managers[2];
    // The names expand to slots 13 and 14, in that order. Each manager takes its slot number as
    // its name, so a journal entry shows which slot was served.
    const int slots[2] = {kNetworkManagerSlot, kMasterServerInterfaceSlot};
    for (int i = 0; i < 2; ++i)
    {
        // The test owns these managers and deletes them itself at the end; putting them in the
        // slot table does not hand them over.
        managers[i] = static_cast<RecordingNetworkManager*>(
            ProduceObjectOfClass<RecordingNetworkManager>(MemoryLabel::BaseObject, kCreateObjectDefault));
        managers[i]->name = std::to_string(slots[i]);
        managers[i]->SetClassIDFromDynamicType();
    }
    // Slot 14 alone: an empty slot 13 is skipped.
    SetManagerInSlot(kMasterServerInterfaceSlot, managers[1]);
    ManualClock::now += 0.001;
    PlayerLoop(true, true);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "network update 14"), 1);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "network update 13"), 0);

    SetManagerInSlot(kNetworkManagerSlot, managers[0]);
    Journal().clear();
    ManualClock::now += 0.001;
    PlayerLoop(true, true);
    // The search demands adjacent entries, which fixes two things at once: the network step lies
    // between directorPhase4 and particlesBeginUpdate, and slot 13 is served before slot 14.
    const std::vector<std::string> step = {"directorPhase4", "network update 13", "network update 14",
                                           "particlesBeginUpdate"};
    EXPECT_NE(std::search(Journal().begin(), Journal().end(), step.begin(), step.end()), Journal().end());

    // The quit notification goes to both once the player has loaded its settings.
    StandInObject* playerSettings = ProduceStandIn(129);
    SetManagerInSlot(kPlayerSettingsSlot, playerSettings);
    Journal().clear();
    NotifyPlayerQuit();
    // The journal was cleared just before, so the exact comparison also shows that quitting calls
    // no recording hook or audio step.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"network quit 13", "network quit 14"}));

    // The slots are emptied before the objects are deleted. TearDown clears the table again, which
    // must not find pointers to freed objects.
    ClearManagerTable();
    for (Object* object :
         {static_cast<Object*>(managers[0]), static_cast<Object*>(managers[1]), static_cast<Object*>(playerSettings)})
        KS_DELETE(object, MemoryLabel::BaseObject);
}
