#include "Runtime/Audio/AudioKitHostCallbacks.h"

#include "Runtime/Audio/AudioEffectSharedState.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/FileSystems/FileAccessor.h"
#include "Runtime/FileSystems/FileOperations.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// The kit's four labels (their names in the label table are "AudioKit", "AudioKitStream",
// "AudioKitSample" and "AudioKitExtraDSP").
constexpr MemoryLabel kKitGeneralLabel = MemoryLabel::FMOD;
constexpr MemoryLabel kKitStreamLabel = MemoryLabel::FMODStream;
constexpr MemoryLabel kKitSampleLabel = MemoryLabel::FMODSample;
constexpr MemoryLabel kKitExtraDSPLabel = MemoryLabel::FMODExtraDSP;

// The kit reads a sound in small pieces and seeks back over its header before decoding: reads come
// out of a window of the file read in one go, and a seek only moves the position, so a short clip
// costs one read of the device instead of one per piece and seek.
constexpr uint32_t kReadWindowBytes = 32 * 1024;

struct AudioKitFile
{
    FileAccessor accessor;
    uint64_t size = 0;
    uint64_t position = 0;
    uint64_t windowStart = 0;
    uint32_t windowLength = 0;
    uint8_t window[kReadWindowBytes];
};

// Fills the window from the position on; false when the device fails.
bool FillWindow(AudioKitFile& file)
{
    uint64_t read = 0;
    const uint64_t wanted = std::min<uint64_t>(kReadWindowBytes, file.size - file.position);
    file.windowStart = file.position;
    const bool ok = file.accessor.ReadAt(file.position, wanted, file.window, read);
    file.windowLength = ok ? static_cast<uint32_t>(read) : 0;
    return ok;
}
}

MemoryLabel AudioKitMemoryLabel(uint32_t type)
{
    switch (type & 0xFFFF)
    {
    case 1:
    case 2: return kKitStreamLabel;
    case 4: return kKitSampleLabel;
    case 8: return kKitExtraDSPLabel;
    default: return kKitGeneralLabel;
    }
}

void* AudioKitAllocate(unsigned int size, uint32_t type)
{
    return AllocateWithLabel(size, 16, AudioKitMemoryLabel(type), kAllocateOptionReturnNullIfOutOfMemory, __FILE__,
                             __LINE__);
}

void* AudioKitReallocate(void* pointer, unsigned int size, uint32_t type)
{
    return ReallocateWithLabel(pointer, size, 16, AudioKitMemoryLabel(type), kAllocateOptionReturnNullIfOutOfMemory,
                               __FILE__, __LINE__);
}

void AudioKitFree(void* pointer, uint32_t type)
{
    FreeWithLabel(pointer, AudioKitMemoryLabel(type));
}

akit::Result AudioKitFileOpen(const char* name, int, unsigned int* fileSize, void** handle, void**)
{
    AudioKitFile* file = KS_NEW(AudioKitFile, MemoryLabel::Audio)();
    if (!file)
        return akit::kErrMemory;
    const std::string path = PathToAbsolutePath(name);
    FileEntry entry(path.c_str());
    if (!file->accessor.Open(entry, kReadPermission, 0))
    {
        KS_DELETE(file, MemoryLabel::Audio);
        return akit::kErrFileNotFound;
    }
    file->size = file->accessor.GetSize();
    // The kit counts in 32 bits: a larger file cannot be read whole through it.
    *fileSize = static_cast<unsigned int>(std::min<uint64_t>(file->size, UINT32_MAX));
    *handle = file;
    return akit::kOk;
}

akit::Result AudioKitFileClose(void* handle, void*)
{
    AudioKitFile* file = static_cast<AudioKitFile*>(handle);
    if (!file)
        return akit::kErrFileBad;
    const bool closed = file->accessor.Close();
    KS_DELETE(file, MemoryLabel::Audio);
    return closed ? akit::kOk : akit::kErrFileBad;
}

akit::Result AudioKitFileRead(void* handle, void* buffer, unsigned int size, unsigned int* bytesRead, void*)
{
    AudioKitFile* file = static_cast<AudioKitFile*>(handle);
    if (!file)
        return akit::kErrInvalidHandle;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    uint64_t done = 0;
    while (done < size && file->position < file->size)
    {
        const uint64_t remaining = size - done;
        if (file->position >= file->windowStart && file->position - file->windowStart < file->windowLength)
        {
            const uint64_t offset = file->position - file->windowStart;
            const uint64_t copied = std::min<uint64_t>(remaining, file->windowLength - offset);
            memcpy(out + done, file->window + offset, static_cast<size_t>(copied));
            done += copied;
            file->position += copied;
            continue;
        }
        // A piece as large as the window goes straight into the kit's buffer.
        if (remaining >= kReadWindowBytes)
        {
            uint64_t read = 0;
            const bool ok = file->accessor.ReadAt(file->position, remaining, out + done, read);
            done += read;
            file->position += read;
            if (!ok)
            {
                *bytesRead = static_cast<unsigned int>(done);
                return akit::kErrFileBad;
            }
            break;
        }
        if (!FillWindow(*file))
        {
            *bytesRead = static_cast<unsigned int>(done);
            return akit::kErrFileBad;
        }
        // The file ended before its announced size.
        if (file->windowLength == 0)
            break;
    }
    *bytesRead = static_cast<unsigned int>(done);
    return done < size ? akit::kErrFileEof : akit::kOk;
}

akit::Result AudioKitFileSeek(void* handle, unsigned int position, void*)
{
    AudioKitFile* file = static_cast<AudioKitFile*>(handle);
    if (!file)
        return akit::kErrInvalidHandle;
    file->position = position;
    return akit::kOk;
}

akit::Result AudioKitMasterProcess(akit::DSPState*, float* inBuffer, float* outBuffer, unsigned int length,
                                   int inChannels, int)
{
    GetAudioEffectSharedState().dspClock.fetch_add(length, std::memory_order_relaxed);
    std::memcpy(outBuffer, inBuffer, size_t(length) * size_t(inChannels) * sizeof(float));
    return akit::kOk;
}

AudioEffectSharedState& GetAudioEffectSharedState()
{
    static AudioEffectSharedState state;
    return state;
}
