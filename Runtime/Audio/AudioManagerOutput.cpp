/*
 * Brings the kit's output up for the audio manager, follows device changes while it runs, and
 * moves reverb units within the mixing graph. InitializeOutput makes its settings on the kit
 * system in a fixed order and ends with init, falling back to the no-sound output when the device
 * refuses. SetOutputDevice looks a device up by guid among the drivers and records it in
 * m_CurrentOutputDevice. SystemCallback reads that record when the driver list changes and selects
 * the same device again. Changes are passed on through flags on the manager
 * (m_ConfigurationChanged, m_DeviceChanged, m_ResetRequested), which are only raised here.
 */
#include "Runtime/Audio/AudioManager.h"

#include "Platform/FMOD/AudioKit.h"
#include "Runtime/Audio/AudioKitErrors.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Settings/PlayerSettings.h"

#include <cstring>

// Output set-up, output-device changes and the reverb's route to the output of the audio manager.

namespace
{
constexpr char kAudioManagerSource[] = "Runtime/Audio/AudioManager";
constexpr char kFailedToInitialize[] = "Audio kit failed to initialize ... ";
constexpr char kFailedDriverCaps[] = "Audio kit failed to get driver capabilities ... ";
constexpr int kNoSoundOutput = 2;
constexpr int kResultInvalidParameter = 37;
constexpr int kResultOutputInit = 60;
constexpr int kMatrixSurround = 7;
constexpr char kSFXReverbName[] = "SFX Reverb";

// The extra driver data of init: the audio session category (4 record, 2 playback that silences
// other audio, 1 ambient), a zero byte, whether other audio may mix in, two zero bytes.
struct SessionRecord
{
    // Init receives this record as a bare pointer with no length, so the field order and sizes are
    // the contract. The explicit bytes leave no room for hidden padding: 4 + 1 + 1 + 2 = 8.
    int32_t category;
    uint8_t reserved;
    uint8_t allowMixing;
    uint8_t padding[2];
};
static_assert(sizeof(SessionRecord) == 8);

// Without player settings both choices are false, which gives category 1 with mixing allowed.
// Recording wins the category over overrideMusic, but allowMixing follows overrideMusic alone:
// with both set the record holds category 4 and allowMixing 0.
SessionRecord BuildSessionRecord()
{
    const PlayerSettings* settings = GetPlayerSettingsIfAny();
    const bool recording = settings && settings->prepareIOSForRecording;
    const bool overrideMusic = settings && settings->overrideIPodMusic;
    SessionRecord record{};
    record.category = recording ? 4 : overrideMusic ? 2 : 1;
    record.allowMixing = overrideMusic ? 0 : 1;
    return record;
}
}

// A macro rather than a function, so that the log gets the text of the call and the line where it
// stands. The result is true when the call succeeded, which lets callers chain steps with || and
// stop at the first failure.
#define AUDIO_KIT_LOGGED(call) LogAudioKitFailure((call), #call, kAudioManagerSource, __LINE__)

// Returns false at the first step that fails for good, leaving the steps after it undone. Speaker
// mode, sample rate and init each have one fallback before they count as failed.
bool AudioManager::InitializeOutput()
{
    CheckConsistency();
    int numDrivers = 0;
    if (!CheckKitResult(m_KitSystem->getNumDrivers(&numDrivers), "Audio kit failed to get number of drivers ... "))
        return false;
    // The no-sound output is chosen before the settings below, so they and init already apply to
    // it. Disabled audio takes this path even when drivers exist.
    if (numDrivers == 0 || m_DisableAudio)
    {
        if (!CheckKitResult(m_KitSystem->setOutput(kNoSoundOutput),
                            "Audio kit failed to initialize nosound device ... "))
            return false;
    }
    // The result of getDriver is not checked: if the call fails, driver stays 0 and the first
    // driver is queried.
    int driver = 0;
    m_KitSystem->getDriver(&driver);
    // Without a driver the no-sound output answers for itself: the capabilities stay as they were.
    if (numDrivers > 0 && !m_DisableAudio &&
        !CheckKitResult(m_KitSystem->getDriverCaps(driver, &m_DriverCaps, nullptr, &m_DriverSpeakerMode),
                        kFailedDriverCaps))
        return false;

    m_ActiveConfiguration = GetRequestedConfiguration();
    // The project's mode is lowered to the driver's when the driver's value is smaller. With a
    // default of 6 and a driver mode of 2 the kit is asked for 2; with a default of 2 and a driver
    // mode of 6 it stays 2. A default of kMatrixSurround is passed on whatever the driver reports.
    int32_t speakerMode = m_DefaultSpeakerMode;
    if (m_DriverSpeakerMode < m_DefaultSpeakerMode && m_DefaultSpeakerMode != kMatrixSurround)
        speakerMode = m_DriverSpeakerMode;
    SessionRecord session = BuildSessionRecord();

    if (m_KitSystem->setSpeakerMode(speakerMode) != 0)
    {
        WarningString("Audio kit could not set speaker mode to the one specified in the project settings. Falling "
                      "back to stereo.");
        if (!CheckKitResult(m_KitSystem->setSpeakerMode(akit::kSpeakerModeStereo),
                            "Audio kit failed to set speaker mode ... "))
            return false;
    }

    // The kit's own length has to be read before setDSPBufferSize below replaces it. Once it is
    // non-zero it is kept, so a later run with m_DSPBufferSize at 0 goes back to this length and
    // not to the one last set.
    if (m_DefaultDSPBufferLength == 0)
        m_KitSystem->getDSPBufferSize(&m_DefaultDSPBufferLength, nullptr);
    // The number of buffers is read only to hand it back unchanged, since setDSPBufferSize takes
    // both values together.
    int numBuffers = 0;
    if (!CheckKitResult(m_KitSystem->getDSPBufferSize(nullptr, &numBuffers),
                        "Audio kit failed to get number of DSP buffers"))
        return false;
    const unsigned int bufferLength = m_DSPBufferSize ? unsigned(m_DSPBufferSize) : m_DefaultDSPBufferLength;
    if (!CheckKitResult(m_KitSystem->setDSPBufferSize(bufferLength, numBuffers),
                        "Audio kit failed to set DSP Buffer size ... "))
        return false;

    int currentRate = 0, format = 0, resampler = 0;
    if (!CheckKitResult(m_KitSystem->getSoftwareFormat(&currentRate, &format, nullptr, nullptr, &resampler, nullptr),
                        kFailedDriverCaps))
        return false;
    // A sample rate of 0 means the kit's current rate. Format and resampler are passed back as
    // they were read.
    const int rate = m_SampleRate ? m_SampleRate : currentRate;
    // Only an invalid-parameter result leads to a second try, with the rate the kit itself
    // reported. If 192000 is requested and refused that way while the kit reports 48000, the
    // output runs at 48000. Another error goes straight to the check below.
    int result = m_KitSystem->setSoftwareFormat(rate, format, 0, 8, resampler);
    if (result == kResultInvalidParameter)
        result = m_KitSystem->setSoftwareFormat(currentRate, format, 0, 8, resampler);
    if (!CheckKitResult(result, kFailedDriverCaps))
        return false;
    if (!CheckKitResult(m_KitSystem->setSoftwareChannels(m_RealVoiceCount),
                        "Audio kit failed to set software channel count ... "))
        return false;

    // Session is a local passed by address, so it has to outlive both init calls. The settings
    // made above are not repeated for the second try; only the output type changes.
    result = m_KitSystem->init(m_VirtualVoiceCount, 0, &session);
    if (result != 0)
    {
        ErrorString("Audio kit failed to initialize the output device, attempting to initialize the null output.");
        m_KitSystem->setOutput(kNoSoundOutput);
        result = m_KitSystem->init(m_VirtualVoiceCount, 0, &session);
    }
    return CheckKitResult(result, kFailedToInitialize);
}

bool AudioManager::DeviceId::operator==(const DeviceId& other) const
{
    return std::memcmp(words, other.words, sizeof(words)) == 0;
}

// A null guid yields the value-initialised id, so callers can pass an optional device straight
// through. The guid's bytes are copied unchanged, which is what lets operator== compare ids with
// memcmp.
AudioManager::DeviceId AudioManager::ToDeviceId(const akit::Guid* guid)
{
    DeviceId id{};
    if (guid)
        std::memcpy(id.words, guid, sizeof(id.words));
    return id;
}

void AudioManager::SetRequestedOutputDevice(const akit::Guid* device)
{
    m_RequestedOutputDevice = ToDeviceId(device);
}

// A missing kit system and a failed query both read as 0 drivers, so callers can't tell them from
// a machine without devices.
int AudioManager::GetNumOutputDrivers()
{
    if (!m_KitSystem)
        return 0;
    int numDrivers = 0;
    if (!AUDIO_KIT_LOGGED(m_KitSystem->getNumDrivers(&numDrivers)))
        return 0;
    return numDrivers;
}

// Returns true when the kit ends up on the wanted device. The change flags are raised only where
// another driver was really selected by guid; the empty id and the device already in use succeed
// without them.
bool AudioManager::SetOutputDevice(const akit::Guid* device)
{
    if (!m_KitSystem)
        return false;
    const DeviceId wanted = ToDeviceId(device);
    if (wanted.IsEmpty())
    {
        m_CurrentOutputDevice = DeviceId{};
        return m_KitSystem->setDriver(0) == 0;
    }
    // The index in use now is kept for two purposes: the early exit below and the way back when
    // the new driver can't be opened.
    int numDrivers = 0, current = 0;
    if (m_KitSystem->getNumDrivers(&numDrivers) != 0 || m_KitSystem->getDriver(&current) != 0)
        return false;
    char name[64];
    akit::Guid guid{};
    if (m_KitSystem->getDriverInfo(current, name, sizeof(name), &guid) == 0 && ToDeviceId(&guid) == wanted)
        return true;
    // Drivers are matched by guid and not by a remembered index, because an index may mean another
    // device once the list has changed. A driver whose info can't be read is skipped like one that
    // doesn't match.
    for (int index = 0; index < numDrivers; ++index)
    {
        if (m_KitSystem->getDriverInfo(index, name, sizeof(name), &guid) != 0 || !(ToDeviceId(&guid) == wanted))
            continue;
        const int result = m_KitSystem->setDriver(index);
        if (result == 0)
        {
            m_ConfigurationChanged = true;
            m_DeviceChanged = true;
            m_CurrentOutputDevice = wanted;
            return true;
        }
        // On this result the earlier driver is selected again and the search ends. After another
        // error the loop moves on to the remaining indices.
        if (result == kResultOutputInit)
        {
            m_KitSystem->setDriver(current);
            return false;
        }
    }
    return false;
}

// Static, as the kit calls it without an object: the manager is looked up at each call, and the
// event is ignored when there is none.
int AudioManager::SystemCallback(akit::System* system, int type, void*, void* commandData2)
{
    if (type == akit::kSystemCallbackDriverListChanged)
    {
        int numDrivers = 0;
        const int result = system->getNumDrivers(&numDrivers);
        if (result != 0)
            return result;
        // With an empty driver list there is nothing to switch to, so the current device record
        // and the flags stay as they are.
        if (numDrivers == 0)
            return 0;
        AudioManager* manager = GetAudioManagerIfExists();
        if (!manager)
            return 0;
        // The reverse of ToDeviceId: the stored words become a guid again for SetOutputDevice.
        akit::Guid current{};
        std::memcpy(&current, manager->m_CurrentOutputDevice.words, sizeof(current));
        if (manager->SetOutputDevice(&current))
        {
            // Both flags are raised here again because SetOutputDevice can succeed without raising
            // them, while a changed driver list counts as a change either way.
            manager->m_ConfigurationChanged = true;
            manager->m_DeviceChanged = true;
        }
        else
        {
            WarningStringF("Default audio device was changed, but the audio system failed to initialize it (%s). "
                           "Attempting to reset sound system.",
                           akit::ErrorText(0));
            // The reset is only requested here; nothing in this callback tears the system down
            // while the kit is still inside its own call.
            manager->m_ResetRequested = true;
        }
        return 0;
    }
    if (type == 7)
        return commandData2 ? kResultInvalidParameter : 0;
    return 0;
}

// The kit's reverb units leave the output side of the master group for a place below the master unit's
// chain, so that the master unit and the listener's effects see the reverb too.
void AudioManager::RerouteSFXReverb()
{
    AUDIO_KIT_LOGGED(m_KitSystem->update());
    // Starting from the master group's head unit, the parent is the unit it feeds. The target lies
    // two steps the other way: the first input of the head, then the first input of that unit.
    akit::DSP* dspMaster = nullptr;
    akit::DSP* dspMasterParent = nullptr;
    akit::DSP* dspTarget = nullptr;
    // Each step needs the unit the one before found.
    if (!AUDIO_KIT_LOGGED(m_ChannelGroup_KitMaster->getDSPHead(&dspMaster)) ||
        !AUDIO_KIT_LOGGED(dspMaster->getOutput(0, &dspMasterParent, NULL)) ||
        !AUDIO_KIT_LOGGED(dspMaster->getInput(0, &dspTarget, NULL)) ||
        !AUDIO_KIT_LOGGED(dspTarget->getInput(0, &dspTarget, NULL)))
        return;
    int numInputs = 0;
    if (!AUDIO_KIT_LOGGED(dspMasterParent->getNumInputs(&numInputs)))
        return;
    for (int n = 0; n < numInputs; ++n)
    {
        akit::DSP* dspToBeRerouted = nullptr;
        if (!AUDIO_KIT_LOGGED(dspMasterParent->getInput(n, &dspToBeRerouted, NULL)))
            continue;
        // Sized from the kit's own name field, so the name getInfo writes fits. Units are told
        // apart by this name alone; inputs with another name stay where they are.
        char namebuf[sizeof(akit::DSPDescription::name)] = {};
        if (!AUDIO_KIT_LOGGED(dspToBeRerouted->getInfo(namebuf, NULL, NULL, NULL, NULL)) ||
            std::strcmp(namebuf, kSFXReverbName) != 0)
            continue;
        // False and true stand for inputs and outputs: the unit keeps what feeds it and only loses
        // its place under the parent. If this fails, the unit is still among the parent's inputs,
        // so the indices must not be adjusted.
        if (!AUDIO_KIT_LOGGED(dspToBeRerouted->disconnectAll(false, true)))
            continue;
        AUDIO_KIT_LOGGED(dspTarget->addInput(dspToBeRerouted, NULL));
        // The unit left the parent's inputs: the next one moved into its place.
        --n;
        // With three inputs and the reverb at index 1, n drops to 0 and numInputs to 2. The loop's
        // increment brings n back to 1, where the former third input now sits. Without both steps
        // that input would be skipped and the last index would run past the end.
        --numInputs;
    }
}
