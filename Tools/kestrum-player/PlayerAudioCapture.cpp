/*
 * Pulls the run's sound out of the audio kit one frame at a time and turns it into a WAV file.
 * Prepare has to run before the kit starts, since it installs the capture driver and the manual
 * clock that AfterFrame then advances. AfterFrame appends 16-bit samples to one growing buffer,
 * and Write puts a header in front of that buffer using the last rate and channel count seen.
 */
#include "Tools/kestrum-player/PlayerAudioCapture.h"

#include "Platform/FMOD/AudioKitTest.h"
#include "Runtime/Audio/AudioManager.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
int16_t ToPcm16(float sample)
{
    // NaN is the one value unequal to itself. It would pass through the clamp, and lround has no
    // defined result for it, so it becomes silence.
    if (!(sample == sample))
        return 0;
    // Full scale is 32767 on both sides: 1.0 gives 32767, -1.0 gives -32767 and 0.5 gives 16384,
    // as lround rounds halves away from zero.
    return static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

void PutLittleEndian(std::vector<uint8_t>& bytes, uint32_t value, int size)
{
    // Lowest byte first whatever the host's byte order: 36 over four bytes is 36, 0, 0, 0.
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
}

void PlayerAudioCapture::Prepare()
{
    akit::Test::Driver driver;
    driver.name = "capture";
    driver.kind = akit::Test::DriverKind::kCapture;
    driver.rate = kDriverRate;
    akit::Test::SetDrivers({driver});
    akit::Test::SetManualClock(true);
}

void PlayerAudioCapture::AfterFrame()
{
    // Counted before the early returns, so frames that pass without a mixer are made up by the
    // first call that finds one.
    ++m_Frames;
    AudioManager* manager = GetAudioManagerIfExists();
    akit::System* system = manager != nullptr ? manager->GetKitSystem() : nullptr;
    if (system == nullptr)
        return;
    int rate = 0, channels = 0;
    if (system->getSoftwareFormat(&rate, nullptr, &channels, nullptr, nullptr, nullptr) != 0 || rate <= 0 ||
        channels <= 0)
        return;
    m_Rate = rate;
    m_Channels = channels;
    // Worked out from the total frame count so that rounding never builds up: at 22050 Hz the
    // first frame is due 367 sample frames and the second 735, not 734.
    const uint64_t due = static_cast<uint64_t>(m_Frames) * static_cast<uint64_t>(rate) / kFramesPerSecond;
    // The mixer works in whole blocks, so it may run a little ahead of the frame clock.
    if (due > m_Mixed)
        akit::Test::Advance(system, static_cast<unsigned int>(due - m_Mixed));
    const std::vector<float> mixed = akit::Test::TakeCaptured(system);
    // The captured floats are interleaved, so the channel count divides them into sample frames,
    // the unit of due.
    m_Mixed += mixed.size() / static_cast<size_t>(channels);
    m_Samples.reserve(m_Samples.size() + mixed.size());
    for (float sample : mixed)
        m_Samples.push_back(ToPcm16(sample));
}

bool PlayerAudioCapture::Write() const
{
    const uint32_t dataBytes = static_cast<uint32_t>(m_Samples.size() * sizeof(int16_t));
    std::vector<uint8_t> header;
    header.insert(header.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own eight bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    PutLittleEndian(header, 36 + dataBytes, 4);
    header.insert(header.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLittleEndian(header, 16, 4);
    PutLittleEndian(header, 1, 2); // integer PCM
    PutLittleEndian(header, static_cast<uint32_t>(m_Channels), 2);
    PutLittleEndian(header, static_cast<uint32_t>(m_Rate), 4);
    PutLittleEndian(header, static_cast<uint32_t>(m_Rate * m_Channels * 2), 4);
    PutLittleEndian(header, static_cast<uint32_t>(m_Channels * 2), 2);
    PutLittleEndian(header, 16, 2);
    header.insert(header.end(), {'d', 'a', 't', 'a'});
    PutLittleEndian(header, dataBytes, 4);

    std::vector<uint8_t> data;
    data.reserve(dataBytes);
    for (int16_t sample : m_Samples)
        PutLittleEndian(data, static_cast<uint16_t>(sample), 2);

    FILE* file = std::fopen(m_Path.c_str(), "wb");
    bool written = file != nullptr && std::fwrite(header.data(), 1, header.size(), file) == header.size() &&
                   std::fwrite(data.data(), 1, data.size(), file) == data.size();
    const int error = errno;
    if (file != nullptr && std::fclose(file) != 0)
        written = false;
    if (!written)
        std::fprintf(stderr, "kestrum-player: cannot write the audio capture %s: %s\n", m_Path.c_str(),
                     std::strerror(error));
    return written;
}
