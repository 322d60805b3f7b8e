#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The player's audio capture (-audioCapture) as the tests read it: the run's mix on the frame clock.
namespace kestrum::test::audio_captures
{
// What the player mixes in a frame: 1/60 s at the capture's 48 kHz.
inline constexpr size_t kFrameSamples = 800;
// The mixer's block, by which it may run ahead of the frame clock.
inline constexpr size_t kMixBlock = 1024;

struct Capture
{
    std::vector<int16_t> left;
    std::vector<int16_t> right;
};

// The capture file as the player writes it: a 44-byte header of 16-bit PCM, 2 channels at 48 kHz.
// A header of another shape fails the calling test.
Capture ReadCapture(const std::string& path);
// The sum of the squared samples.
double Energy(const std::vector<int16_t>& samples);
// The energy of both channels over the frames [first, end) of the frame clock; 0 past the capture.
double EnergyOfFrames(const Capture& capture, size_t first, size_t end);
}
