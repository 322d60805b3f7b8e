/*
 * Turns a WAV file into an audio clip in two steps. FillDescribedAudioClip loads the whole file
 * into the caller's bytes, has ReadWavHeader check its chunks, and sets the clip's fields only
 * when both succeed. PlaceAudioClipData later takes the same bytes, appends them to a resource
 * file and points the clip at them, so the caller must keep bytes unchanged between the two calls.
 */
#include "Tools/kestrum-datagen/DescribedAudioClips.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Tools/kestrum-datagen/AssetFiles.h"
#include "Tools/kestrum-datagen/DataFolderWriter.h"
#include "Tools/kestrum-datagen/DescriptionFaults.h"

#include <cstdint>
#include <cstring>

namespace
{
constexpr uint16_t kWavIntegerPCM = 1;
constexpr uint16_t kWavFloat = 3;
constexpr uint16_t kMostChannels = 8;
constexpr int32_t kCompressionFormatPCM = 0;

struct WavHeader
{
    uint16_t format = 0;
    uint16_t channels = 0;
    uint32_t frequency = 0;
    uint16_t bitsPerSample = 0;
    uint64_t dataSize = 0;
    bool hasFormat = false;
    bool hasData = false;
};

// Copies four bytes in the machine's own order, which matches a WAV file's little-endian numbers
// on a little-endian host. There is no bounds check here: the caller makes sure that at + 4 is
// within bytes.
uint32_t Word(const std::string& bytes, size_t at)
{
    uint32_t word = 0;
    std::memcpy(&word, bytes.data() + at, 4);
    return word;
}

uint16_t Half(const std::string& bytes, size_t at)
{
    uint16_t half = 0;
    std::memcpy(&half, bytes.data() + at, 2);
    return half;
}

// The header's "fmt " and "data" chunks; the reason when the file is not a whole WAV file.
bool ReadWavHeader(const std::string& bytes, WavHeader& header, std::string& reason)
{
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return reason = "is not a WAV file (RIFF WAVE)", false;
    for (size_t at = 12; at + 8 <= bytes.size();)
    {
        const uint32_t size = Word(bytes, at + 4);
        // The loop condition guarantees eight bytes from at, so this subtraction cannot wrap below
        // zero.
        if (size > bytes.size() - at - 8)
            return reason = "has a chunk past the end of the file", false;
        if (bytes.compare(at, 4, "fmt ") == 0 && size >= 16)
        {
            header.format = Half(bytes, at + 8);
            header.channels = Half(bytes, at + 10);
            header.frequency = Word(bytes, at + 12);
            header.bitsPerSample = Half(bytes, at + 22);
            header.hasFormat = true;
        }
        else if (bytes.compare(at, 4, "data") == 0)
        {
            header.dataSize = size;
            header.hasData = true;
        }
        // Chunks start at even offsets, so an odd size is followed by a pad byte: a chunk of 5
        // bytes moves at by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    // Checked after the loop because the two chunks are accepted in either order, with other
    // chunks skipped between them.
    if (!header.hasFormat || !header.hasData)
        return reason = "has no \"fmt \" or no \"data\" chunk", false;
    const bool integer = header.format == kWavIntegerPCM && (header.bitsPerSample == 8 || header.bitsPerSample == 16 ||
                                                             header.bitsPerSample == 24 || header.bitsPerSample == 32);
    const bool floating = header.format == kWavFloat && header.bitsPerSample == 32;
    if (!integer && !floating)
        return reason = "holds samples of format " + std::to_string(header.format) + " at " +
                        std::to_string(header.bitsPerSample) + " bits; a clip takes 8 to 32 bit PCM or 32 bit float",
               false;
    if (header.channels == 0 || header.channels > kMostChannels || header.frequency == 0)
        return reason = "has " + std::to_string(header.channels) + " channels at " + std::to_string(header.frequency) +
                        " Hz; a clip takes 1 to 8 channels at a rate above 0",
               false;
    return true;
}
}

bool FillDescribedAudioClip(AudioClip& clip, const rapidjson::Value& entry, const std::string& folder,
                            std::string& bytes, DescriptionFaults& faults, const std::string& path)
{
    const std::string wavPath = JsonMemberPath(path, "wav");
    if (!entry.HasMember("wav") || !entry["wav"].IsString())
        return faults.Add(wavPath, "an audio clip needs its \"wav\", the path of a WAV file");
    const std::string file = AppendPathName(folder, entry["wav"].GetString());
    std::string reason;
    WavHeader header;
    if (!ReadAssetFile(file, bytes, reason) || !ReadWavHeader(bytes, header, reason))
        return faults.Add(wavPath, file + " " + reason);
    clip.m_Channels = header.channels;
    clip.m_Frequency = static_cast<int32_t>(header.frequency);
    clip.m_BitsPerSample = header.bitsPerSample;
    // A frame is one sample for each channel: 176400 bytes of 16 bit stereo are 176400 / (2 * 2) =
    // 44100 frames, which at 44100 Hz last 1 second. ReadWavHeader has refused 0 channels, a rate
    // of 0 and fewer than 8 bits, so neither division is by zero.
    const uint64_t frames = header.dataSize / (uint64_t(header.channels) * (header.bitsPerSample / 8));
    clip.m_Length = static_cast<float>(static_cast<double>(frames) / header.frequency);
    clip.m_LoadType = SampleClip::kDecompressOnLoad;
    clip.m_PreloadAudioData = true;
    clip.m_CompressionFormat = kCompressionFormatPCM;
    return true;
}

void PlaceAudioClipData(AudioClip& clip, DataFolderWriter& writer, const char* fileName, const std::string& bytes)
{
    clip.m_Resource.m_Source = CoreString(writer.ResourcePathOf(fileName).c_str());
    clip.m_Resource.m_Offset = writer.AppendResource(fileName, bytes);
    // The size covers the whole WAV file with its headers, not just the samples that m_Length was
    // worked out from.
    clip.m_Resource.m_Size = bytes.size();
}
