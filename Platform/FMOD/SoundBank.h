#pragma once

#include "Platform/FMOD/Decoder.h"

#include <vector>

// The kit's sound-bank container: several sounds (sub-sounds) in one file.
//
//   header  "AKSB", u32 version (1), u32 count, u32 reserved       16 bytes
//   entries count x { u32 payload, u32 channels, u32 rate, u32 frames, u64 offset, u64 size }
//   payloads, each at its offset from the start of the bank
//
// Payloads: 1 PCM 16-bit, 2 PCM float (both interleaved, little-endian), 3 an encoded file
// (Ogg Vorbis, or any kind the file decoders read). All numbers are little-endian.

namespace akit::detail
{
enum class BankPayload : uint32_t
{
    kPcm16 = 1,
    kPcmFloat = 2,
    kEncoded = 3,
};

struct SoundBankEntry
{
    BankPayload payload;
    int channels;
    int rate;
    uint64_t frames;
    uint64_t offset;
    uint64_t size;
};

constexpr uint32_t kSoundBankVersion = 1;
constexpr uint32_t kMaxBankEntries = 4096;

// True when the source starts like a bank.
bool LooksLikeSoundBank(ByteSource& source);
// Reads and checks the table: every entry within the bank, plausible channels, rate and size.
Result ReadSoundBank(ByteSource& source, KitVector<SoundBankEntry>* entries);
// A decoder of one entry, reading a window of the bank (which must outlive the decoder).
Result OpenBankEntry(ByteSource& bank, const SoundBankEntry& entry, KitPtr<Decoder>* decoder);

// Writes a bank (used by the data builder and the tests).
struct SoundBankInput
{
    BankPayload payload;
    int channels;
    int rate;
    uint64_t frames;
    std::vector<uint8_t> bytes;
};
std::vector<uint8_t> WriteSoundBank(const std::vector<SoundBankInput>& sounds);
}
