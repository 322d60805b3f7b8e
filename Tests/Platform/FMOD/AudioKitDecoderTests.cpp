/*
 * Checks which files the kit's createSound accepts, which length and channel count it reports, and
 * that accepted sounds can be heard. Good files are written with WriteSoundFile; damaged ones are
 * made by reading such a file back, changing or cutting its bytes and writing it out again. The
 * bank tests build a bank of three differently stored sounds, open it in each mode, and then spoil
 * one part of its table at a time. Sounds are opened through the fixture's System, and Advance
 * returns the mixed samples of those that are played.
 */
#include "Platform/FMOD/SoundBank.h"
#include "Tests/Support/AudioKitTestSupport.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

using kestrum::test::AudioKitFixture;

namespace
{
constexpr int kRate = 44100;

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // The temporary stream is closed at the end of the statement, so the file is complete before a
    // test opens it. Opening also truncates, so a path reused by several cases holds the latest
    // bytes alone.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators copy raw bytes, including those that formatted input would skip as
    // whitespace.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<uint8_t> Pcm16(const std::vector<float>& samples)
{
    std::vector<uint8_t> bytes;
    for (float sample : samples)
    {
        // Samples must lie within -1 to 1 to fit. For example, 0.5 gives 16383.5, which lround
        // takes to 16384, stored as the bytes 0x00 and 0x40.
        const int16_t value = int16_t(std::lround(sample * 32767.0f));
        bytes.push_back(uint8_t(value));
        bytes.push_back(uint8_t(uint16_t(value) >> 8));
    }
    return bytes;
}
}

TEST(AudioKitDecoderTests, EveryFileKindOpensWithItsFormatAndLength)
{
    AudioKitFixture kit;
    struct Case
    {
        const char* name;
        int format;
        int channels;
        bool exactLength; // lossy coders may pad the last frame
    };
    const Case cases[] = {
        {"pcm16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, true},
        {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, true},
        {"vorbis.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, true},
        {"lossless.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, true},
        {"layer3.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2, false},
        {"aiff.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = kit.PathOf(c.name);
        ASSERT_TRUE(kestrum::test::WriteSoundFile(
            path, c.format, c.channels, kRate, kestrum::test::SineFrames(c.channels, kRate, kRate / 2, 440.0f, 0.5f)));
        // The same file is opened in each storage mode, so the format, length and playback checks
        // hold for all three.
        for (uint32_t mode : {akit::kCreateSample, akit::kCreateCompressedSample, akit::kCreateStream})
        {
            akit::Sound* sound = nullptr;
            ASSERT_EQ(kit.System()->createSound(path.c_str(), mode, nullptr, &sound), akit::kOk);
            int type = 0, channels = 0;
            ASSERT_EQ(sound->getFormat(&type, nullptr, &channels, nullptr), akit::kOk);
            EXPECT_EQ(channels, c.channels);
            unsigned int frames = 0;
            ASSERT_EQ(sound->getLength(&frames, akit::kTimeUnitPcm), akit::kOk);
            if (c.exactLength)
            {
                // Half a second at 44100 Hz is 22050 frames.
                EXPECT_EQ(frames, unsigned(kRate / 2));
            }
            else
                EXPECT_NEAR(double(frames), kRate / 2, 2304.0);
            unsigned int ms = 0;
            ASSERT_EQ(sound->getLength(&ms, akit::kTimeUnitMs), akit::kOk);
            // The allowance has to cover a padded lossy file too: 2304 extra frames at 44100 Hz
            // are about 52 ms.
            EXPECT_NEAR(double(ms), 500.0, 60.0);
            akit::Channel* channel = nullptr;
            ASSERT_EQ(kit.System()->playSound(-1, sound, false, &channel), akit::kOk);
            const std::vector<float> out = kit.Advance(4096);
            float peak = 0.0f;
            for (float sample : out)
                peak = std::max(peak, std::fabs(sample));
            // The tone is written at level 0.5; a bar of 0.3 leaves room for lossy coding but
            // still fails on silence.
            EXPECT_GT(peak, 0.3f) << "mode " << mode;
            // Much of the half second is still unplayed here, so this also covers releasing a
            // sound during playback.
            EXPECT_EQ(sound->release(), akit::kOk);
        }
    }
}

TEST(AudioKitDecoderTests, DamagedFilesAreRefusedWithoutACrash)
{
    AudioKitFixture kit;
    const std::string good = kit.PathOf("good.wav");
    ASSERT_TRUE(kestrum::test::WriteSoundFile(good, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, kRate,
                                              kestrum::test::SineFrames(2, kRate, 1000, 440.0f, 0.5f)));
    const std::vector<uint8_t> bytes = ReadBytes(good);
    std::vector<uint8_t> manyChannels = bytes;
    // In a plain WAV header the body of the format chunk starts at byte 20, with the channel count
    // at 22 and the sample rate at 24.
    manyChannels[22] = 40; // the channel count of the format chunk
    std::vector<uint8_t> slowRate = bytes;
    // All four bytes are cleared first: 44100 is 0xAC44, so changing the low byte alone to 100
    // would give 44132.
    std::memset(&slowRate[24], 0, 4);
    slowRate[24] = 100;
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The header-only case stops at byte 20, just before the first field of the format chunk.
    const Case cases[] = {
        {"empty", {}},
        {"garbage", std::vector<uint8_t>(5000, 0x5a)},
        {"header only", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20)},
        {"forty channels", manyChannels},
        {"a rate of 100 Hz", slowRate},
        {"tracker module", std::vector<uint8_t>(2000, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = kit.PathOf("bad");
        WriteBytes(path, c.bytes);
        for (uint32_t mode : {akit::kCreateSample, akit::kCreateStream})
        {
            // Null again for each attempt, so the check below shows that a refused open hands out
            // no sound.
            akit::Sound* sound = nullptr;
            EXPECT_EQ(kit.System()->createSound(path.c_str(), mode, nullptr, &sound), akit::kErrFormat);
            EXPECT_EQ(sound, nullptr);
        }
    }
    // A missing file has its own error, distinct from the one for contents that cannot be read.
    akit::Sound* sound = nullptr;
    EXPECT_EQ(kit.System()->createSound(kit.PathOf("missing.wav").c_str(), akit::kCreateSample, nullptr, &sound),
              akit::kErrFileNotFound);
}

TEST(AudioKitDecoderTests, TruncatedFileKeepsTheFramesItHolds)
{
    AudioKitFixture kit;
    const std::string path = kit.PathOf("cut.wav");
    ASSERT_TRUE(kestrum::test::WriteSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, kRate,
                                              kestrum::test::SineFrames(1, kRate, 1000, 440.0f, 0.5f)));
    std::vector<uint8_t> bytes = ReadBytes(path);
    // In 16-bit mono 1000 bytes are 500 frames, so half of the 1000 frames remain, while the
    // header still states the full size.
    bytes.resize(bytes.size() - 1000);
    WriteBytes(path, bytes);
    akit::Sound* sound = nullptr;
    ASSERT_EQ(kit.System()->createSound(path.c_str(), akit::kCreateSample, nullptr, &sound), akit::kOk);
    unsigned int frames = 0;
    ASSERT_EQ(sound->getLength(&frames, akit::kTimeUnitPcm), akit::kOk);
    EXPECT_EQ(frames, 500u);
    sound->release();
}

class AudioKitBankTests : public ::testing::Test
{
protected:
    // Builds a bank whose entries differ in storage, rate and length: 16-bit PCM, float PCM and a
    // whole Ogg Vorbis file. The tests address them by index, so their order matters.
    std::vector<uint8_t> MakeBank()
    {
        const std::vector<float> tone = kestrum::test::SineFrames(1, kRate, 1000, 440.0f, 0.5f);
        const std::string ogg = kit.PathOf("part.ogg");
        // EXPECT rather than ASSERT, because the fatal macros return without a value and this
        // function has to return one.
        EXPECT_TRUE(kestrum::test::WriteSoundFile(ogg, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 22050,
                                                  kestrum::test::SineFrames(2, 22050, 3000, 220.0f, 0.5f)));
        // 600 stereo frames of one constant value, so that resampling has nothing to change.
        std::vector<float> flat(600 * 2, 0.25f);
        std::vector<uint8_t> floatBytes(flat.size() * sizeof(float));
        std::memcpy(floatBytes.data(), flat.data(), floatBytes.size());
        using akit::detail::BankPayload;
        // The encoded entry passes zeros for channels, rate and frames; the 2 channels and 3000
        // frames that the tests expect are held in the Ogg data.
        return akit::detail::WriteSoundBank({
            {BankPayload::kPcm16, 1, kRate, 1000, Pcm16(tone)},
            {BankPayload::kPcmFloat, 2, 32000, 600, floatBytes},
            {BankPayload::kEncoded, 0, 0, 0, ReadBytes(ogg)},
        });
    }

    AudioKitFixture kit;
};

TEST_F(AudioKitBankTests, SubSoundsOpenInEveryStorageAndPlay)
{
    const std::string path = kit.PathOf("sounds.bank");
    WriteBytes(path, MakeBank());
    for (uint32_t mode : {akit::kCreateSample, akit::kCreateCompressedSample, akit::kCreateStream})
    {
        SCOPED_TRACE(mode);
        akit::CreateSoundExInfo info = {};
        info.cbsize = sizeof(info);
        info.suggestedSoundType = akit::kSoundTypeBank;
        akit::Sound* bank = nullptr;
        ASSERT_EQ(kit.System()->createSound(path.c_str(), mode, &info, &bank), akit::kOk);
        int count = 0;
        ASSERT_EQ(bank->getNumSubSounds(&count), akit::kOk);
        ASSERT_EQ(count, 3);
        // Same order as the entries in MakeBank.
        const unsigned int lengths[] = {1000, 600, 3000};
        const int channels[] = {1, 2, 2};
        for (int i = 0; i < count; ++i)
        {
            akit::Sound* sub = nullptr;
            ASSERT_EQ(bank->getSubSound(i, &sub), akit::kOk);
            unsigned int frames = 0;
            int subChannels = 0;
            ASSERT_EQ(sub->getLength(&frames, akit::kTimeUnitPcm), akit::kOk);
            ASSERT_EQ(sub->getFormat(nullptr, nullptr, &subChannels, nullptr), akit::kOk);
            EXPECT_EQ(frames, lengths[i]);
            EXPECT_EQ(subChannels, channels[i]);
        }
        akit::Sound* sub = nullptr;
        // The indices just below the first and just past the last entry are both refused.
        EXPECT_EQ(bank->getSubSound(-1, &sub), akit::kErrInvalidParam);
        EXPECT_EQ(bank->getSubSound(3, &sub), akit::kErrInvalidParam);
        // The float entry of 32000 Hz is resampled to the output's 48000 Hz; between equal values
        // the interpolation keeps 0.25.
        ASSERT_EQ(bank->getSubSound(1, &sub), akit::kOk);
        akit::Channel* channel = nullptr;
        ASSERT_EQ(kit.System()->playSound(-1, sub, false, &channel), akit::kOk);
        const std::vector<float> out = kit.Advance(256);
        EXPECT_FLOAT_EQ(out[100], 0.25f);
        akit::Channel* none = nullptr;
        // The bank is only a container: its sub-sounds can be played, but the bank itself cannot.
        EXPECT_EQ(kit.System()->playSound(-1, bank, false, &none), akit::kErrUnsupported);
        EXPECT_EQ(sub->release(), akit::kErrInvalidParam) << "a sub-sound goes with its bank";
        // 600 frames at 32000 Hz last 900 output frames and 256 have been mixed, so the bank is
        // released while its sub-sound is still playing.
        EXPECT_EQ(bank->release(), akit::kOk);
    }
}

TEST_F(AudioKitBankTests, BankHintOnAnotherFileAnswersFormatAndAPlainOpenWorks)
{
    const std::string path = kit.PathOf("plain.wav");
    ASSERT_TRUE(
        kestrum::test::WriteSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, kRate, std::vector<float>(100, 0.5f)));
    akit::CreateSoundExInfo info = {};
    info.cbsize = sizeof(info);
    info.suggestedSoundType = akit::kSoundTypeBank;
    akit::Sound* sound = nullptr;
    // The bank hint is binding: even a good WAV file is refused. Clearing the hint in the same
    // info makes it open, so the hint alone caused the refusal.
    EXPECT_EQ(kit.System()->createSound(path.c_str(), akit::kCreateSample, &info, &sound), akit::kErrFormat);
    info.suggestedSoundType = 0;
    ASSERT_EQ(kit.System()->createSound(path.c_str(), akit::kCreateSample, &info, &sound), akit::kOk);
    sound->release();
}

TEST_F(AudioKitBankTests, DamagedTablesAreRefused)
{
    const std::vector<uint8_t> bank = MakeBank();
    // Works on a fresh copy each time, so a case has a single four-byte change.
    auto patched = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> copy = bank;
        std::memcpy(&copy[at], &value, 4);
        return copy;
    };
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The version is at byte 4, the entry count at 8 and the first entry at 16. Within the entry,
    // kind, channels, rate and frames are four bytes apart, followed by the offset at 16 and the
    // size at 24. The size takes eight bytes, so the patch at 28 sets its upper half. In the
    // frames case, 100000 mono 16-bit frames would need 200000 bytes where the payload has 2000.
    // The last case ends 24 bytes into the first entry, before its size.
    const Case cases[] = {
        {"count beyond the file", patched(8, 1000)},
        {"no entries", patched(8, 0)},
        {"version 2", patched(4, 2)},
        {"payload kind 9", patched(16, 9)},
        {"nine channels", patched(16 + 4, 9)},
        {"rate 1 Hz", patched(16 + 8, 1)},
        {"frames beyond the payload", patched(16 + 12, 100000)},
        {"offset beyond the file", patched(16 + 16, 0x7fffffff)},
        {"size beyond the file", patched(16 + 24, 0x7fffffff)},
        {"size overflowing with the offset", patched(16 + 28, 0xffffffff)},
        {"table cut short", std::vector<uint8_t>(bank.begin(), bank.begin() + 40)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = kit.PathOf("bad.bank");
        WriteBytes(path, c.bytes);
        akit::Sound* sound = nullptr;
        // No bank hint is given, so the kit has to judge the file by its bytes and must still
        // answer with the format error.
        EXPECT_EQ(kit.System()->createSound(path.c_str(), akit::kCreateSample, nullptr, &sound), akit::kErrFormat);
        EXPECT_EQ(sound, nullptr);
    }
}
