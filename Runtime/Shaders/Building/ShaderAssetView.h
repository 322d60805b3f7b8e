#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What building a shader needs of the shader asset that owns it: its name and identity for
// messages, whether it came from a stored file, and its blob of compiled sub-programs.
struct ShaderAssetView
{
    std::string name;
    int32_t instanceID = 0;
    bool persistent = false;
    // u32 entry count, then count pairs of u32 offset and length, then the entries; may be absent.
    const uint8_t* compiledBlob = nullptr;
    size_t compiledBlobSize = 0;
};

// Points at entry index of the blob. False when there is no blob, the index is not below the entry
// count, or the index table or the entry lies outside the blob.
bool GetCompiledSubProgramEntry(const ShaderAssetView* shader, int32_t index, const uint8_t*& entry, size_t& length);
