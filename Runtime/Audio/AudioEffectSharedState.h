#pragma once

#include <atomic>
#include <cstdint>

// The one record every audio effect instance reads. The master unit advances the DSP clock on the
// kit's mixer thread while effects read it there and the manager writes the rest on the main
// thread, so every field is atomic.
struct AudioEffectSharedState
{
    // Bits of flags.
    static constexpr uint32_t kFlagRunning = 0x1;
    static constexpr uint32_t kFlagPlayerPaused = 0x2;

    std::atomic<uint64_t> dspClock{0};
    std::atomic<uint32_t> flags{0};
    std::atomic<uint32_t> sampleRate{0};
    std::atomic<uint32_t> dspBufferLength{0};
};

AudioEffectSharedState& GetAudioEffectSharedState();
