/*
 * Decodes a WAV file into two parallel sample vectors and sums squared samples over them, whole or
 * by frame range. Header mismatches are recorded as non-fatal test failures, so decoding goes on
 * after them.
 */
#include "Tests/Tools/AudioCaptures.h"

#include "Tests/Support/FileSystemTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrum::test::audio_captures
{
namespace
{
// Callers keep at + size within bytes and size at most 4; the bytes 80 BB 00 00 give 0xBB80,
// 48000.
uint32_t LittleEndian(const std::string& bytes, size_t at, int size)
{
    uint32_t value = 0;
    // Goes from the highest byte down; the uint8_t cast keeps bytes from 0x80 up from
    // sign-extending over the others.
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return value;
}
}

Capture ReadCapture(const std::string& path)
{
    const std::string bytes = kestrum::test::ReadWholeFile(path);
    Capture capture;
    EXPECT_GE(bytes.size(), 44u) << path;
    // EXPECT_GE does not return, so this guards the fixed-offset reads below.
    if (bytes.size() < 44)
        return capture;
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(LittleEndian(bytes, 4, 4), bytes.size() - 8);
    EXPECT_EQ(LittleEndian(bytes, 20, 2), 1u) << "integer PCM";
    EXPECT_EQ(LittleEndian(bytes, 22, 2), 2u) << "stereo";
    EXPECT_EQ(LittleEndian(bytes, 24, 4), 48000u);
    EXPECT_EQ(LittleEndian(bytes, 34, 2), 16u);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(LittleEndian(bytes, 40, 4), bytes.size() - 44);
    // Drops an incomplete last pair, keeping both channels equally long, as EnergyOfFrames needs.
    for (size_t at = 44; at + 4 <= bytes.size(); at += 4)
    {
        capture.left.push_back(static_cast<int16_t>(LittleEndian(bytes, at, 2)));
        capture.right.push_back(static_cast<int16_t>(LittleEndian(bytes, at + 2, 2)));
    }
    return capture;
}

double Energy(const std::vector<int16_t>& samples)
{
    double sum = 0.0;
    for (int16_t sample : samples)
        sum += static_cast<double>(sample) * sample;
    return sum;
}

double EnergyOfFrames(const Capture& capture, size_t first, size_t end)
{
    double sum = 0.0;
    // Frames [2, 4) cover samples 1600 to 3199, cut at the capture's end.
    const size_t last = std::min(end * kFrameSamples, capture.left.size());
    for (size_t i = first * kFrameSamples; i < last; ++i)
        sum += static_cast<double>(capture.left[i]) * capture.left[i] +
               static_cast<double>(capture.right[i]) * capture.right[i];
    return sum;
}
}
