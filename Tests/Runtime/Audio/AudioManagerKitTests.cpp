// The audio manager over the kit stand-in with scripted drivers: start-up, output set-up, device
// changes, pause and the shared DSP clock.

#include "Platform/FMOD/AudioKit.h"
#include "Platform/FMOD/AudioKitTest.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSourceRolloff.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace kestrum::test;

namespace
{
// Describes a scripted driver whose GUID depends only on its name, so a device made again under
// the same name counts as the same device.
akit::Test::Driver Device(const char* name, int speakerMode = akit::kSpeakerModeStereo, int rate = 48000)
{
    akit::Test::Driver driver;
    driver.name = name;
    driver.kind = akit::Test::DriverKind::kCapture;
    driver.speakerMode = speakerMode;
    driver.rate = rate;
    // The first letter and the length make up the value: "second" gives 0x73 and 6, so 0x7306.
    // "stereo" gives the same value, so two names with equal first letter and length can't stand
    // for different devices in one list.
    driver.guid.data1 = uint32_t(name[0]) << 8 | uint32_t(std::string(name).size());
    driver.guid.data4[0] = 7;
    return driver;
}

// Counts log entries, not occurrences: an entry that holds the text twice still adds 1.
int CountContaining(const LogEntryRecorder& log, const std::string& text)
{
    int count = 0;
    for (const LogEntryRecorder::Entry& entry : log.Entries())
        count += entry.message.find(text) != std::string::npos;
    return count;
}

class AudioManagerKitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureObjectModelStarted();
        // With the manual clock the kit's time moves only when a test calls Advance, which is why
        // the tests can expect exact frame counts.
        akit::Test::SetManualClock(true);
        Recreate();
    }
    // A fresh manager with its kit not started.
    void Recreate()
    {
        // The old manager is deleted before a new one is produced, so two never exist together. On
        // the first call from SetUp the pointer is still null.
        if (m_Audio)
            DeleteObjectImmediately(m_Audio);
        m_Audio = ProduceManager<AudioManager>();
        ASSERT_NE(m_Audio, nullptr);
        // The slot has to name the new manager, since code that looks the audio manager up through
        // the table would otherwise miss it.
        SetManagerInSlot(kAudioManagerSlot, m_Audio);
    }
    void TearDown() override
    {
        // The manager goes first, while the scripted drivers and the manual clock it was running
        // on are still in place.
        DeleteObjectImmediately(m_Audio);
        akit::Test::ResetDrivers();
        akit::Test::SetManualClock(false);
    }

    // Sets the drivers before AwakeFromLoad, because that call starts the kit and picks the
    // output. A sample rate of 0 requests no particular rate; with a default Device the kit then
    // runs at 48000.
    void Start(const std::vector<akit::Test::Driver>& drivers, int speakerMode = 2, int sampleRate = 0)
    {
        akit::Test::SetDrivers(drivers);
        // Starting from the current request keeps the fields that aren't set here, such as the
        // voice counts, at the manager's values.
        AudioManager::Configuration configuration = m_Audio->GetRequestedConfiguration();
        configuration.speakerMode = speakerMode;
        configuration.sampleRate = sampleRate;
        configuration.dspBufferSize = 256;
        m_Audio->SetRequestedConfiguration(configuration);
        m_Audio->AwakeFromLoad(0);
    }
    int KitSpeakerMode() const
    {
        // The -1 is no speaker mode used here, so a query that writes nothing can't pass for a
        // real answer.
        int mode = -1;
        m_Audio->GetKitSystem()->getSpeakerMode(&mode);
        return mode;
    }
    int KitRate() const
    {
        int rate = 0;
        m_Audio->GetKitSystem()->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
        return rate;
    }

    // A plain pointer that the fixture owns: Recreate and TearDown delete it through the object
    // model.
    AudioManager* m_Audio = nullptr;
};
}

TEST_F(AudioManagerKitTest, OutputSetUpFollowsTheDriver)
{
    struct Row
    {
        const char* name;
        std::vector<akit::Test::Driver> drivers;
        int requestedMode;
        int requestedRate;
        int kitMode;
        int kitRate;
        const char* logged; // a text the start-up logs, or null for a quiet start
    };
    akit::Test::Driver refusesSeven = Device("quiet");
    refusesSeven.refusedSpeakerModes = {7};
    akit::Test::Driver refusesRate = Device("fixed", 2, 32000);
    refusesRate.refusedRates = {44100};
    akit::Test::Driver broken = Device("broken");
    broken.failsInit = true;
    // Mode 6 on a stereo driver falls back to 2 without a message, while 7 is tried as requested
    // and falls back with a message only when refused. A refused 44100 gives way to the driver's
    // own 32000.
    const Row rows[] = {
        {"no driver", {}, 2, 0, 2, 48000, nullptr},
        {"6 on a stereo driver", {Device("stereo")}, 6, 0, 2, 48000, nullptr},
        {"7 on a stereo driver", {Device("stereo")}, 7, 0, 7, 48000, nullptr},
        {"7 refused", {refusesSeven}, 7, 0, 2, 48000, "could not set speaker mode"},
        {"a refused rate", {refusesRate}, 2, 44100, 2, 32000, nullptr},
        {"a driver that fails", {broken}, 2, 0, 2, 48000, "attempting to initialize the null output"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Each row needs a manager whose kit hasn't started. The recorder is made after this, so
        // messages from taking down the previous row aren't counted.
        Recreate();
        LogEntryRecorder log;
        Start(row.drivers, row.requestedMode, row.requestedRate);
        ASSERT_NE(m_Audio->GetKitSystem(), nullptr);
        EXPECT_FALSE(m_Audio->IsAudioDisabled());
        EXPECT_EQ(KitSpeakerMode(), row.kitMode);
        EXPECT_EQ(KitRate(), row.kitRate);
        // The active configuration keeps the requested mode even after a fallback: in the second
        // row it says 6 while the kit runs in 2. The mode in use has to be asked of the kit.
        EXPECT_EQ(m_Audio->GetActiveConfiguration().speakerMode, row.requestedMode);
        if (row.logged)
        {
            EXPECT_EQ(CountContaining(log, row.logged), 1);
        }
        else
            EXPECT_EQ(log.Count(), 0);
        EXPECT_NE(m_Audio->GetChannelGroup_FX_UseVolume(), nullptr);
        EXPECT_NE(m_Audio->GetChannelGroup_NoFX_IgnoreVolume(), nullptr);
        // The same settings again restart nothing: the DSP clock keeps running.
        akit::Test::Advance(m_Audio->GetKitSystem(), 512);
        // The clock stands at 512 at this point and a restart would set it back to 0, so the
        // unchanged value shows that the kit was left alone.
        m_Audio->AwakeFromLoad(0);
        EXPECT_EQ(m_Audio->GetDSPClock(), 512u);
    }
}

TEST_F(AudioManagerKitTest, TheGroupTreeCarriesTheVolumeAndTheMasterUnitCountsFrames)
{
    Start({Device("stereo")});
    m_Audio->SetVolume(0.25f);
    m_Audio->AwakeFromLoad(0);
    float volume = 0.0f;
    m_Audio->GetChannelGroup_FX_UseVolume()->getVolume(&volume);
    // Only the group that follows the volume takes the 0.25; its sibling must stay at 1.
    EXPECT_EQ(volume, 0.25f);
    m_Audio->GetChannelGroup_FX_IgnoreVolume()->getVolume(&volume);
    EXPECT_EQ(volume, 1.0f);
    char name[32];
    m_Audio->GetChannelGroup_NoFX_UseVolume()->getName(name, sizeof(name));
    EXPECT_STREQ(name, "DirectVol");

    // The shared clock may already hold a value from earlier work in the process, so the test
    // compares the difference.
    const uint64_t before = GetAudioEffectSharedState().dspClock;
    akit::Test::Advance(m_Audio->GetKitSystem(), 1024);
    EXPECT_EQ(GetAudioEffectSharedState().dspClock - before, 1024u);
    // The clock has already moved with the mixing alone; the rate and the running flag are checked
    // after the manager's own update.
    m_Audio->Update();
    EXPECT_EQ(GetAudioEffectSharedState().sampleRate, 48000u);
    EXPECT_TRUE(GetAudioEffectSharedState().flags & AudioEffectSharedState::kFlagRunning);
}

namespace
{
// Looks one level deep, at direct inputs only, and needs the exact name. An input that can't be
// fetched or described is skipped, and a failed count leaves 0 inputs and so gives false.
bool HasInputNamed(akit::DSP* unit, const char* name)
{
    int count = 0;
    EXPECT_EQ(unit->getNumInputs(&count), akit::kOk);
    for (int i = 0; i < count; ++i)
    {
        akit::DSP* input = nullptr;
        char text[32] = {};
        if (unit->getInput(i, &input, nullptr) == akit::kOk &&
            input->getInfo(text, nullptr, nullptr, nullptr, nullptr) == akit::kOk && std::strcmp(text, name) == 0)
            return true;
    }
    return false;
}
}

TEST_F(AudioManagerKitTest, EveryStartInstallsTheSourcesRolloffAndMovesTheReverbBelowTheMasterUnit)
{
    // One recorder spans both starts, so the check at the end covers the restart as well.
    LogEntryRecorder log;
    Start({Device("stereo")});
    for (const char* when : {"first start", "restart"})
    {
        SCOPED_TRACE(when);
        // The system and everything reached from it are fetched anew in each pass, because
        // pointers from before a restart can't be relied on.
        akit::System* system = m_Audio->GetKitSystem();
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(akit::Test::GetRolloffCallback(system), &AudioSourceRolloffCallback);

        akit::ChannelGroup* master = nullptr;
        ASSERT_EQ(system->getMasterChannelGroup(&master), akit::kOk);
        akit::DSP* head = nullptr;
        ASSERT_EQ(master->getDSPHead(&head), akit::kOk);
        char name[32] = {};
        head->getInfo(name, nullptr, nullptr, nullptr, nullptr);
        EXPECT_STREQ(name, "MasterUnit");
        akit::DSP* device = nullptr;
        // The head unit's output is the unit the master group feeds into. The reverb must no
        // longer be an input there, but one of the effects group's head.
        ASSERT_EQ(head->getOutput(0, &device, nullptr), akit::kOk);
        EXPECT_FALSE(HasInputNamed(device, "SFX Reverb")) << "no longer beside the master group";
        akit::DSP* effectsHead = nullptr;
        ASSERT_EQ(m_Audio->GetChannelGroup_FX_IgnoreVolume()->getDSPHead(&effectsHead), akit::kOk);
        EXPECT_TRUE(HasInputNamed(effectsHead, "SFX Reverb")) << "below the master unit, where the effects are";

        AudioManager::Configuration configuration = m_Audio->GetRequestedConfiguration();
        // In the first pass this changes the rate and forces the restart that the second pass
        // inspects. In the second pass the rate is already 44100.
        configuration.sampleRate = 44100;
        m_Audio->SetRequestedConfiguration(configuration);
        m_Audio->AwakeFromLoad(0);
    }
    EXPECT_EQ(CountContaining(log, "Error executing"), 0);
}

TEST_F(AudioManagerKitTest, AChangedConfigurationRestartsTheKitAndVirtualizeEffectsAloneDoesNot)
{
    Start({Device("stereo")});
    akit::Test::Advance(m_Audio->GetKitSystem(), 512);
    AudioManager::Configuration configuration = m_Audio->GetRequestedConfiguration();
    // Flipping the value, rather than setting a fixed one, makes sure that it differs from the
    // active configuration.
    configuration.virtualizeEffects = !configuration.virtualizeEffects;
    m_Audio->SetRequestedConfiguration(configuration);
    m_Audio->AwakeFromLoad(0);
    EXPECT_EQ(m_Audio->GetDSPClock(), 512u);
    EXPECT_EQ(m_Audio->GetActiveConfiguration().virtualizeEffects, configuration.virtualizeEffects);

    const struct
    {
        const char* name;
        void (*change)(AudioManager::Configuration&);
    } rows[] = {
        {"rate", [](AudioManager::Configuration& c) { c.sampleRate = 44100; }},
        {"buffer", [](AudioManager::Configuration& c) { c.dspBufferSize = 512; }},
        {"speaker mode", [](AudioManager::Configuration& c) { c.speakerMode = 1; }},
        {"virtual voices", [](AudioManager::Configuration& c) { c.virtualVoiceCount = 100; }},
        {"real voices", [](AudioManager::Configuration& c) { c.realVoiceCount = 8; }},
    };
    // The changes pile up, as each row starts from the request the previous one left. The rate set
    // in the first row therefore still holds after the last.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Moving the clock first gives the 0 below its meaning; without it, a kit that never
        // restarted could read 0 too.
        akit::Test::Advance(m_Audio->GetKitSystem(), 512);
        configuration = m_Audio->GetRequestedConfiguration();
        row.change(configuration);
        m_Audio->SetRequestedConfiguration(configuration);
        LogEntryRecorder log;
        m_Audio->AwakeFromLoad(0);
        EXPECT_EQ(m_Audio->GetDSPClock(), 0u) << "a restarted kit starts its clock again";
        // Scripts are told: here, without script code, the lookup of the handler reports it.
        EXPECT_EQ(CountContaining(log, "InvokeOnAudioConfigurationChanged"), 1);
    }
    EXPECT_EQ(KitRate(), 44100);
}

TEST_F(AudioManagerKitTest, ADisabledOrFailedKitLeavesEveryOperationQuiet)
{
    // Audio is disabled before the start, so AwakeFromLoad must not create a kit, and the calls
    // below have to cope with a null system.
    m_Audio->SetDisableAudio(true);
    Start({Device("stereo")});
    EXPECT_EQ(m_Audio->GetKitSystem(), nullptr);
    EXPECT_FALSE(m_Audio->InitAudioKit());
    m_Audio->Update();
    m_Audio->SetPause(true);
    EXPECT_EQ(m_Audio->GetDSPClock(), 0u);
    EXPECT_EQ(m_Audio->GetNumOutputDrivers(), 0);

    // An output the kit cannot start at all (not even the null output: no voices) disables audio.
    m_Audio->SetDisableAudio(false);
    AudioManager::Configuration configuration = m_Audio->GetRequestedConfiguration();
    configuration.dspBufferSize = 10; // below what the kit accepts
    m_Audio->SetRequestedConfiguration(configuration);
    LogEntryRecorder log;
    m_Audio->AwakeFromLoad(0);
    EXPECT_EQ(m_Audio->GetKitSystem(), nullptr);
    // Audio was enabled again just above, so it is the failed start itself that disables it.
    EXPECT_TRUE(m_Audio->IsAudioDisabled());
    EXPECT_EQ(CountContaining(log, "Audio kit failed to set DSP Buffer size ... "), 1);
    EXPECT_EQ(m_Audio->GetLastKitErrorResult(), akit::kErrInvalidParam);
}

TEST_F(AudioManagerKitTest, ADriverListChangeKeepsAPresentDeviceAndResetsOtherwise)
{
    Start({Device("first"), Device("second")});
    // A separate record with the same GUID is enough to choose the device; it doesn't have to be
    // the object in the driver list.
    const akit::Test::Driver second = Device("second");
    ASSERT_TRUE(m_Audio->SetOutputDevice(&second.guid));
    m_Audio->Update();
    int driver = -1;
    m_Audio->GetKitSystem()->getDriver(&driver);
    EXPECT_EQ(driver, 1);

    // The device moves to another index: the manager follows it and notifies with true.
    {
        LogEntryRecorder log;
        // The chosen device moves from index 1 to 0. A manager that held on to the index would now
        // be playing on "third".
        akit::Test::SetDrivers({Device("second"), Device("third")});
        m_Audio->Update();
        m_Audio->GetKitSystem()->getDriver(&driver);
        EXPECT_EQ(driver, 0);
        EXPECT_EQ(CountContaining(log, "InvokeOnAudioConfigurationChanged"), 1);
    }
    // The device is gone: a warning, and the kit restarts once the frame's kit update is over.
    {
        LogEntryRecorder log;
        // The clock is moved on so that the 0 after the update can only come from a restart.
        akit::Test::Advance(m_Audio->GetKitSystem(), 512);
        akit::Test::SetDrivers({Device("third")});
        m_Audio->Update();
        EXPECT_EQ(CountContaining(log, "Default audio device was changed"), 1);
        EXPECT_EQ(m_Audio->GetDSPClock(), 0u);
        EXPECT_EQ(CountContaining(log, "InvokeOnAudioConfigurationChanged"), 1);
    }
}

TEST_F(AudioManagerKitTest, PausedTimeIsCountedOnTheDSPClock)
{
    Start({Device("stereo")});
    akit::Test::Advance(m_Audio->GetKitSystem(), 1024);
    m_Audio->SetPause(true);
    // SetPause alone turns IsPaused(false) true; IsPaused(true) follows only once the player's
    // pause is set as well.
    EXPECT_TRUE(m_Audio->IsPaused(false));
    EXPECT_FALSE(m_Audio->IsPaused(true));
    m_Audio->SetPlayerPause(true);
    EXPECT_TRUE(m_Audio->IsPaused(true));
    // Two seconds at 48000 frames each. The kit's clock keeps running during a pause, which is
    // what lets the paused time be measured on it.
    akit::Test::Advance(m_Audio->GetKitSystem(), 2 * 48000);
    m_Audio->SetPause(false);
    EXPECT_EQ(m_Audio->GetPausedDSPTime(), 0u) << "the player is still paused";
    m_Audio->SetPlayerPause(false);
    // The span is added once both pauses are lifted and comes to 96000 frames; the 1024 frames
    // played before the pause aren't part of it.
    EXPECT_EQ(m_Audio->GetPausedDSPTime(), 2u * 48000);
}
