#include "Runtime/Audio/AudioKitHostCallbacks.h"

#include "Runtime/Audio/AudioEffectSharedState.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/FileSystems/FileAccessor.h"
#include "Runtime/FileSystems/FileOperations.h"

#include <algorithm>
#include <cstring>

namespace
{
// The kit's four labels (their names in the label table are "AudioKit", "AudioKitStream",
// "AudioKitSample" and "AudioKitExtraDSP").
constexpr MemoryLabel kKitGeneralLabel = MemoryLabel::FMOD;
constexpr MemoryLabel kKitStreamLabel = MemoryLabel::FMODStream;
constexpr MemoryLabel kKitSampleLabel = MemoryLabel::FMODSample;
constexpr MemoryLabel kKitExtraDSPLabel = MemoryLabel::FMODExtraDSP;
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
    FileAccessor* accessor = KS_NEW(FileAccessor, MemoryLabel::Audio)();
    if (!accessor)
        return akit::kErrMemory;
    const std::string path = PathToAbsolutePath(name);
    FileEntry entry(path.c_str());
    if (!accessor->Open(entry, kReadPermission, 0))
    {
        KS_DELETE(accessor, MemoryLabel::Audio);
        return akit::kErrFileNotFound;
    }
    const uint64_t size = accessor->GetSize();
    // The kit counts in 32 bits: a larger file cannot be read whole through it.
    *fileSize = static_cast<unsigned int>(std::min<uint64_t>(size, UINT32_MAX));
    *handle = accessor;
    return akit::kOk;
}

akit::Result AudioKitFileClose(void* handle, void*)
{
    FileAccessor* accessor = static_cast<FileAccessor*>(handle);
    if (!accessor)
        return akit::kErrFileBad;
    const bool closed = accessor->Close();
    KS_DELETE(accessor, MemoryLabel::Audio);
    return closed ? akit::kOk : akit::kErrFileBad;
}

akit::Result AudioKitFileRead(void* handle, void* buffer, unsigned int size, unsigned int* bytesRead, void*)
{
    FileAccessor* accessor = static_cast<FileAccessor*>(handle);
    if (!accessor)
        return akit::kErrInvalidHandle;
    uint64_t read = 0;
    if (!accessor->Read(size, buffer, read))
        return akit::kErrFileBad;
    *bytesRead = static_cast<unsigned int>(read);
    return read < size ? akit::kErrFileEof : akit::kOk;
}

akit::Result AudioKitFileSeek(void* handle, unsigned int position, void*)
{
    FileAccessor* accessor = static_cast<FileAccessor*>(handle);
    if (!accessor)
        return akit::kErrInvalidHandle;
    return accessor->Seek(position, kFileOriginBegin) ? akit::kOk : akit::kErrFileBad;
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
