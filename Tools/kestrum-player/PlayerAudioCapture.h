#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// "-audioCapture": the run's sound is mixed on the frame clock instead of a device's, 1/60 s of
// sound a frame, and written when the run ends as a 16-bit PCM WAV file (stereo on the default
// speaker mode), so that a test hears what a run played and two runs of the same data and events
// give the same bytes.
class PlayerAudioCapture
{
public:
    explicit PlayerAudioCapture(std::string path) : m_Path(std::move(path)) {}

    // Before the engine starts: the audio kit's one driver is a capture driver that mixes only
    // when asked.
    void Prepare();
    // After each frame: mixes up to the frame's end and keeps what was mixed.
    void AfterFrame();
    // Writes what was mixed; false, with a line on standard error, when the file cannot be written.
    bool Write() const;

    static constexpr int kFramesPerSecond = 60;
    // The capture driver's own rate; the project's settings may ask the mixer for another.
    static constexpr int kDriverRate = 48000;

private:
    std::string m_Path;
    long m_Frames = 0;
    // Sample frames mixed so far, and the channels of each.
    uint64_t m_Mixed = 0;
    int m_Channels = 2;
    int m_Rate = kDriverRate;
    std::vector<int16_t> m_Samples;
};
