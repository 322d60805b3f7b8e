/*
 * Brings up a capture-driven audio manager for a test and undoes the global changes a test may
 * leave, held opens and a shortened flush timeout, before stopping it. The helpers write a sound
 * file, wrap its path as a resource or an unloaded clip, and drive loading from the calling
 * thread.
 */
#include "Tests/Runtime/Audio/AudioTestFixture.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Tests/Support/AudioKitTestSupport.h"
#include "Tests/Support/AudioManagerTestSupport.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <sndfile.h>

#include <chrono>
#include <thread>

using namespace kestrum::test;

void StartedAudioTest::SetUp()
{
    m_Audio = StartCaptureAudioManager();
    ASSERT_NE(m_Audio, nullptr);
    m_Sounds = GetSoundManager();
    ASSERT_NE(m_Sounds, nullptr);
}

void StartedAudioTest::TearDown()
{
    akit::Test::HoldOpens(false);
    SoundManager::SetFlushTimeoutMilliseconds(5000);
    StopCaptureAudioManager(m_Audio);
}

std::string StartedAudioTest::WriteWav(const char* name, int frames, int channels)
{
    const std::string path = m_Folder.Path() + "/" + name;
    // EXPECT, because gtest's ASSERT macros need a void function; after a failed write the path is
    // still returned.
    EXPECT_TRUE(WriteSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, channels, 48000,
                               SineFrames(channels, 48000, frames, 440.0f, 0.5f)));
    return path;
}

StreamedResource StartedAudioTest::ResourceOf(const std::string& path) const
{
    StreamedResource resource;
    resource.m_Source = path.c_str();
    return resource;
}

void StartedAudioTest::UpdateUntilLoaded()
{
    // Running out of rounds is not reported here, so callers check the load state or count
    // themselves.
    for (int i = 0; i < 1000 && m_Sounds->GetLoadingCount() != 0; ++i)
    {
        m_Sounds->Update();
        m_Audio->GetKitSystem()->update();
        if (m_Sounds->GetLoadingCount() != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

AudioClip* StartedAudioTest::MakeClip(const std::string& path, int32_t loadType, bool preload)
{
    AudioClip* clip = ProduceManager<AudioClip>();
    clip->m_Resource = ResourceOf(path);
    clip->m_LoadType = loadType;
    clip->m_PreloadAudioData = preload;
    // These values are not read from the file; a test that depends on length or frequency sets its
    // own.
    clip->m_Channels = 1;
    clip->m_Frequency = 48000;
    clip->m_Length = 1.0f;
    return clip;
}
