#pragma once

#include "Runtime/GraphicsDevice/GpuProgramParameters.h"

#include <cstdint>

class CommandStreamBuffer;
class ThreadSharedObject;

// The patch arrays of a recording, one per kind of value in the order they travel: floats,
// vectors, matrices, texture bindings, buffer handles.
enum DisplayListPatchKind
{
    kDisplayListFloatPatch,
    kDisplayListVectorPatch,
    kDisplayListMatrixPatch,
    kDisplayListTexturePatch,
    kDisplayListBufferPatch,
    kDisplayListPatchKindCount,
};

// Bytes one value of the kind occupies in the recorded commands.
uint32_t GetDisplayListPatchValueSize(int kind);

// Where the client device writes its commands: the main stream, or a recording with the places of
// the shader values that each call of the recorded list refreshes.
class DisplayListContext
{
public:
    DisplayListContext();
    ~DisplayListContext();
    DisplayListContext(const DisplayListContext&) = delete;
    DisplayListContext& operator=(const DisplayListContext&) = delete;

    // The state flags and values back to 0 (the main context, once set up threaded).
    void ClearFlags();
    // Empty again after a recording ended: flags, patches and the stream's contents.
    void Reset();
    dynamic_array<GpuProgramValueSource>& GetPatches(int kind);
    const dynamic_array<GpuProgramValueSource>& GetPatches(int kind) const;

    CommandStreamBuffer* m_Stream;
    GpuProgramValueSources m_Patches;
    // A call that cannot be played again was made during the recording.
    bool m_Invalid = false;
    bool m_HasShaderState = false;
    // Per program stage: a program with parameters is bound.
    bool m_ActiveShaders[kShaderStageCount] = {};
    int32_t m_UserStencilRef = 0;
    // Lists called during the recording, each with the reference its recorded call holds; the list
    // made from the recording takes them over. A context destroyed mid-recording gives them back.
    dynamic_array<ThreadSharedObject*> m_CalledLists;
};
