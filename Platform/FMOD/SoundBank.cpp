/*
 * Reads and writes a container of several sounds and opens a decoder on one of them. ReadSoundBank
 * turns the table into checked entries; OpenBankEntry uses such an entry without checking it
 * again, placing a window over the bank for a PCM or file decoder to read. WriteSoundBank lays out
 * the same header, table and payloads. No state is kept between calls.
 */
#include "Platform/FMOD/SoundBank.h"

#include <cstring>

namespace akit::detail
{
namespace
{
constexpr size_t kHeaderSize = 16;
constexpr size_t kEntrySize = 32;

// Built byte by byte, so neither the host's byte order nor alignment matters: 01 02 00 00 gives 1
// + 512 = 513.
uint32_t ReadU32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

uint64_t ReadU64(const uint8_t* bytes)
{
    return uint64_t(ReadU32(bytes)) | uint64_t(ReadU32(bytes + 4)) << 32;
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

void PutU64(std::vector<uint8_t>& out, uint64_t value)
{
    PutU32(out, uint32_t(value));
    PutU32(out, uint32_t(value >> 32));
}

// Everything but kPcm16 counts as 4 bytes, so callers rule out kEncoded first.
size_t BytesPerSample(BankPayload payload)
{
    return payload == BankPayload::kPcm16 ? 2 : 4;
}

bool ReadExactly(ByteSource& source, uint64_t position, void* buffer, size_t size)
{
    size_t got = 0;
    return source.Seek(position) == kOk && source.Read(buffer, size, &got) != kErrFileBad && got == size;
}
}

bool LooksLikeSoundBank(ByteSource& source)
{
    uint8_t magic[4];
    return ReadExactly(source, 0, magic, 4) && std::memcmp(magic, "AKSB", 4) == 0;
}

Result ReadSoundBank(ByteSource& source, KitVector<SoundBankEntry>* entries)
{
    uint8_t header[kHeaderSize];
    if (!ReadExactly(source, 0, header, kHeaderSize) || std::memcmp(header, "AKSB", 4) != 0)
        return kErrFormat;
    if (ReadU32(header + 4) != kSoundBankVersion)
        return kErrFormat;
    const uint32_t count = ReadU32(header + 8);
    const uint64_t bankSize = source.Size();
    // The table itself must fit before anything is allocated for it.
    if (count == 0 || count > kMaxBankEntries || kHeaderSize + uint64_t(count) * kEntrySize > bankSize)
        return kErrFormat;
    // Cleared only after the header has passed, so a refused header leaves the caller's entries as
    // they were. A bad entry further on leaves those read before it in the list.
    entries->clear();
    entries->reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        uint8_t raw[kEntrySize];
        if (!ReadExactly(source, kHeaderSize + uint64_t(i) * kEntrySize, raw, kEntrySize))
            return kErrFormat;
        SoundBankEntry entry;
        const uint32_t payload = ReadU32(raw);
        // The mask drops the top bit, so the value cannot turn negative as an int.
        entry.channels = int(ReadU32(raw + 4) & 0x7fffffff);
        entry.rate = int(ReadU32(raw + 8) & 0x7fffffff);
        entry.frames = ReadU32(raw + 12);
        entry.offset = ReadU64(raw + 16);
        entry.size = ReadU64(raw + 24);
        if (payload < uint32_t(BankPayload::kPcm16) || payload > uint32_t(BankPayload::kEncoded))
            return kErrFormat;
        entry.payload = BankPayload(payload);
        // Subtracting the offset, just shown to lie within the bank, avoids the wrap that offset +
        // size could have in 64 bits.
        if (entry.offset > bankSize || entry.size > bankSize - entry.offset || entry.frames > kMaxFrames)
            return kErrFormat;
        // 1000 stereo frames of 16-bit PCM need 1000 * 2 * 2 = 4000 bytes. An encoded entry skips
        // this, since OpenBankEntry does not use the table's format for it.
        if (entry.payload != BankPayload::kEncoded)
        {
            if (!IsPlausibleFormat(entry.channels, entry.rate) ||
                entry.frames * uint64_t(entry.channels) * BytesPerSample(entry.payload) > entry.size)
                return kErrFormat;
        }
        entries->push_back(entry);
    }
    return kOk;
}

Result OpenBankEntry(ByteSource& bank, const SoundBankEntry& entry, KitPtr<Decoder>* decoder)
{
    KitPtr<ByteSource> window = MakeKit<WindowBytes>(bank, entry.offset, entry.size);
    if (!window)
        return kErrMemory;
    if (entry.payload == BankPayload::kEncoded)
        return OpenFileDecoder(std::move(window), kSoundTypeUnknown, decoder);
    StreamFormat format;
    format.channels = entry.channels;
    format.rate = entry.rate;
    format.frames = entry.frames;
    format.type = kSoundTypeBank;
    const int sampleFormat = entry.payload == BankPayload::kPcm16 ? kFormatPcm16 : kFormatPcmFloat;
    decoder->reset(New<PcmDecoder>(kMemoryNormal, std::move(window), sampleFormat, format));
    return *decoder ? kOk : kErrMemory;
}

std::vector<uint8_t> WriteSoundBank(const std::vector<SoundBankInput>& sounds)
{
    std::vector<uint8_t> out = {'A', 'K', 'S', 'B'};
    PutU32(out, kSoundBankVersion);
    PutU32(out, uint32_t(sounds.size()));
    PutU32(out, 0);
    // Payloads follow the table without gaps, in table order, so both loops must walk the sounds
    // alike. Two sounds of 100 and 50 bytes start at 16 + 2 * 32 = 80 and at 180.
    uint64_t offset = kHeaderSize + sounds.size() * kEntrySize;
    for (const SoundBankInput& sound : sounds)
    {
        PutU32(out, uint32_t(sound.payload));
        PutU32(out, uint32_t(sound.channels));
        PutU32(out, uint32_t(sound.rate));
        PutU32(out, uint32_t(sound.frames));
        PutU64(out, offset);
        PutU64(out, sound.bytes.size());
        offset += sound.bytes.size();
    }
    for (const SoundBankInput& sound : sounds)
        out.insert(out.end(), sound.bytes.begin(), sound.bytes.end());
    return out;
}
}
