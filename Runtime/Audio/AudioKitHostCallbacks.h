#pragma once

#include "Platform/FMOD/AudioKit.h"

#include "Runtime/CoreServices/Memory/MemoryLabel.h"

// What the engine gives the audio kit: its labelled allocator, its file layer and the master
// unit's process callback. The kit calls them on its own threads too.

// The label of a kit memory type: 1 or 2 stream, 4 sample, 8 extra DSP, anything else general.
MemoryLabel AudioKitMemoryLabel(uint32_t type);

void* AudioKitAllocate(unsigned int size, uint32_t type);
void* AudioKitReallocate(void* pointer, unsigned int size, uint32_t type);
void AudioKitFree(void* pointer, uint32_t type);

akit::Result AudioKitFileOpen(const char* name, int unicode, unsigned int* fileSize, void** handle, void** userData);
akit::Result AudioKitFileClose(void* handle, void* userData);
akit::Result AudioKitFileRead(void* handle, void* buffer, unsigned int size, unsigned int* bytesRead, void* userData);
akit::Result AudioKitFileSeek(void* handle, unsigned int position, void* userData);

// Counts the frames of every mixed block into the shared DSP clock and passes the block through.
akit::Result AudioKitMasterProcess(akit::DSPState* state, float* inBuffer, float* outBuffer, unsigned int length,
                                   int inChannels, int outChannels);
