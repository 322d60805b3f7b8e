#pragma once

#include "Runtime/GraphicsDevice/GfxDisplayList.h"
#include "Runtime/GraphicsDevice/Threaded/DisplayListContext.h"

class BuiltinShaderParamValues;
class GfxDeviceClient;

// A recorded list of client-device commands and the places in them that each call refreshes from
// its sheet and the built-in values before the commands are played.
class ThreadedDisplayList : public GfxDisplayList
{
public:
    // Copies the recorded bytes and the context's patches and shader state. Patches whose value
    // would not lie inside the recorded bytes are dropped with an error.
    ThreadedDisplayList(GfxDeviceClient& client, const void* data, uint32_t size, const DisplayListContext& context);
    // Gives back the references of the lists its recording calls.
    ~ThreadedDisplayList() override;

    void Call(const ShaderPropertySheet& sheet) override;

    // The value of a patch, written to the destination (the kind's size): from the built-in
    // values for a built-in name, else from the sheet at the patch's offset (looked up by name for
    // a negative offset), else the kind's default.
    static void GetPatchValue(int kind, const GpuProgramValueSource& patch, const ShaderPropertySheet& sheet,
                              const BuiltinShaderParamValues& builtins, void* destination);

    // The worker's side of a call: the values of each kind's group, in patch order, copied to
    // their places in the recorded bytes.
    void ApplyPatches(const uint8_t* const groups[kDisplayListPatchKindCount]);

    uint8_t* GetData() { return m_Data.data(); }
    uint32_t GetSize() const { return static_cast<uint32_t>(m_Data.size()); }
    const dynamic_array<GpuProgramValueSource>& GetPatches(int kind) const { return m_Patches[kind]; }
    bool HasShaderState() const { return m_HasShaderState; }
    const bool* GetActiveShaders() const { return m_ActiveShaders; }
    int32_t GetUserStencilRef() const { return m_UserStencilRef; }

private:
    GfxDeviceClient& m_Client;
    dynamic_array<uint8_t> m_Data;
    dynamic_array<GpuProgramValueSource> m_Patches[kDisplayListPatchKindCount];
    bool m_HasShaderState;
    bool m_ActiveShaders[kShaderStageCount];
    int32_t m_UserStencilRef;
    // The lists the recorded commands call: every play of this list plays them, so they live as
    // long as it does.
    dynamic_array<ThreadSharedObject*> m_CalledLists;
};
