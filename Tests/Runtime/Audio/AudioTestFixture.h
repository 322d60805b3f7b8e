#pragma once

// A started audio manager on a capture driver with the manual mixer clock, its sound manager and a
// folder for sound files made at test time.

#include "Platform/FMOD/AudioKit.h"
#include "Platform/FMOD/AudioKitTest.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>

class AudioClip;

class StartedAudioTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A one-channel 16-bit WAV file of the frames at 48000 Hz; its path.
    std::string WriteWav(const char* name, int frames, int channels = 1);
    StreamedResource ResourceOf(const std::string& path) const;
    // Runs the sound manager and the kit until nothing is loading any more (or 2 s passed).
    void UpdateUntilLoaded();
    // A clip of the file, not loaded.
    AudioClip* MakeClip(const std::string& path, int32_t loadType, bool preload);

    AudioManager* m_Audio = nullptr;
    SoundManager* m_Sounds = nullptr;
    kestrum::test::ScopedFileSystem m_FileSystem;
    kestrum::test::TemporaryFolder m_Folder;
};
