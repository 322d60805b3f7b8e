#include "Tests/Support/AudioKitTestSupport.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>

namespace kestrum::test
{
std::vector<float> SineFrames(int channels, int rate, int frames, float frequency, float amplitude)
{
    std::vector<float> samples(size_t(frames) * channels);
    for (int i = 0; i < frames; ++i)
    {
        const float value = amplitude * std::sin(2.0f * float(M_PI) * frequency * float(i) / float(rate));
        for (int c = 0; c < channels; ++c)
            samples[size_t(i) * channels + c] = value;
    }
    return samples;
}

bool WriteSoundFile(const std::string& path, int format, int channels, int rate, const std::vector<float>& frames)
{
    SF_INFO info = {};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    const sf_count_t count = sf_count_t(frames.size() / size_t(channels));
    const bool written = sf_writef_float(file, frames.data(), count) == count;
    return sf_close(file) == 0 && written;
}

AudioKitFixture::AudioKitFixture(unsigned int dspBufferLength, int rate)
{
    akit::Test::SetManualClock(true);
    akit::Test::Driver capture;
    capture.name = "capture";
    capture.kind = akit::Test::DriverKind::kCapture;
    capture.rate = rate;
    akit::Test::SetDrivers({capture});
    EXPECT_EQ(akit::System_Create(&m_System), akit::kOk);
    EXPECT_EQ(m_System->setDSPBufferSize(dspBufferLength, 4), akit::kOk);
    EXPECT_EQ(m_System->init(64, 0, nullptr), akit::kOk);
    // The driver list was set before the system existed: nothing is due.
    m_System->update();
}

AudioKitFixture::~AudioKitFixture()
{
    if (m_System)
        m_System->release();
    akit::Test::ResetDrivers();
    akit::Test::SetManualClock(false);
}

std::vector<float> AudioKitFixture::Advance(unsigned int frames)
{
    EXPECT_EQ(akit::Test::Advance(m_System, frames), akit::kOk);
    return akit::Test::TakeCaptured(m_System);
}
}
