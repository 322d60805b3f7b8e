// The audio kit's readers of outside data: the sound-bank table and its entries, and the file
// decoders, over any bytes. Every sound they accept is decoded to its end (bounded), so a table or
// header that lies about sizes shows as an out-of-bounds read under the sanitizer.

#include "Platform/FMOD/SoundBank.h"
#include "Tests/Fuzz/FuzzTarget.h"

#include <cmath>
#include <cstring>

using kestrum::fuzz::Bytes;
using namespace akit::detail;

namespace
{
// Enough frames to pass every loop and block boundary of a small sound, few enough to stay fast.
constexpr size_t kMaxDecodedFrames = 1 << 16;

void DecodeSome(Decoder& decoder)
{
    float block[512 * kMaxChannels];
    const StreamFormat& format = decoder.Format();
    if (!IsPlausibleFormat(format.channels, format.rate))
        std::abort();
    size_t total = 0;
    while (total < kMaxDecodedFrames)
    {
        const size_t got = decoder.Read(block, 512);
        if (got == 0 || got > 512)
            break;
        total += got;
    }
    decoder.Seek(0);
    LoopingReader reader(decoder);
    reader.SetLoop(true, 2, 0, format.frames ? format.frames - 1 : 0);
    bool ended = false;
    for (int i = 0; i < 8 && !ended; ++i)
        reader.Read(block, 512, &ended);
}

Bytes Pcm16Tone(int frames)
{
    Bytes bytes;
    for (int i = 0; i < frames; ++i)
    {
        const int16_t value = int16_t(10000 * std::sin(i * 0.05));
        bytes.push_back(uint8_t(value));
        bytes.push_back(uint8_t(uint16_t(value) >> 8));
    }
    return bytes;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemoryBytes bank(data, size);
    KitVector<SoundBankEntry> entries;
    if (ReadSoundBank(bank, &entries) == akit::kOk)
    {
        for (const SoundBankEntry& entry : entries)
        {
            KitPtr<Decoder> decoder;
            if (OpenBankEntry(bank, entry, &decoder) == akit::kOk)
                DecodeSome(*decoder);
        }
        return 0;
    }
    KitPtr<Decoder> decoder;
    if (OpenFileDecoder(MakeKit<MemoryBytes>(data, size), akit::kSoundTypeUnknown, &decoder) == akit::kOk)
        DecodeSome(*decoder);
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    std::vector<float> flat(200 * 2, 0.5f);
    Bytes floatBytes(flat.size() * sizeof(float));
    std::memcpy(floatBytes.data(), flat.data(), floatBytes.size());
    seeds.Add("two-entries", WriteSoundBank({
                                 {BankPayload::kPcm16, 1, 44100, 300, Pcm16Tone(300)},
                                 {BankPayload::kPcmFloat, 2, 22050, 200, floatBytes},
                             }));
    seeds.Add("one-entry", WriteSoundBank({{BankPayload::kPcm16, 2, 8000, 10, Pcm16Tone(20)}}));
    // A minimal WAV file: RIFF header, format chunk (one channel, 8000 Hz, 16-bit) and 20 frames.
    Bytes wav = {'R', 'I', 'F', 'F', 76, 0, 0,   0,   'W', 'A',  'V',  'E', 'f', 'm',  't',
                 ' ', 16,  0,   0,   0,  1, 0,   1,   0,   0x40, 0x1f, 0,   0,   0x80, 0x3e,
                 0,   0,   2,   0,   16, 0, 'd', 'a', 't', 'a',  40,   0,   0,   0};
    const Bytes tone = Pcm16Tone(20);
    wav.insert(wav.end(), tone.begin(), tone.end());
    seeds.Add("wav", wav);
}
