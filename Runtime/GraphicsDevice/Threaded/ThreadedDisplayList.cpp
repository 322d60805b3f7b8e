/*
 * Keeps a recorded run of client commands and replays it with fresh values. The constructor copies
 * the bytes and the patches, which are the places whose values depend on the sheet or the built-in
 * values of each call. Call works those values out on the calling thread: when the client is
 * serializing they travel in the stream, grouped by kind, for ApplyPatches to put in place,
 * otherwise they go straight into the recorded bytes and the worker plays the list at once. Both
 * sides walk the patches by kind and then in stored order, so that order must not change after
 * construction.
 */
#include "Runtime/GraphicsDevice/Threaded/ThreadedDisplayList.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Threads/CommandStreamBuffer.h"
#include "Runtime/GraphicsDevice/DefaultTextures.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GpuPropertySource.h"
#include "Runtime/GraphicsDevice/ShaderSheetFunctions.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommandIds.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceWorker.h"

#include <cstring>

namespace
{
// The sheet's kind that a patch of the kind looks names up in.
GpuPropertySource::Kind SheetKindOf(int kind)
{
    // Buffer patches have no case of their own and fall to the default, which looks them up as
    // handles.
    switch (kind)
    {
    case kDisplayListFloatPatch: return GpuPropertySource::kFloatKind;
    case kDisplayListVectorPatch: return GpuPropertySource::kVectorKind;
    case kDisplayListMatrixPatch: return GpuPropertySource::kMatrixKind;
    case kDisplayListTexturePatch: return GpuPropertySource::kTextureKind;
    default: return GpuPropertySource::kHandleKind;
    }
}

// A texture's value in a sheet starts with the texture id and its dimension.
struct SheetTextureValue
{
    // Copied out of the sheet with memcpy, so the order and width of these two fields must match
    // what the sheet stores there.
    uint32_t textureID;
    uint32_t dimension;
};

// Bytes of the sheet's value that a patch of the kind reads.
uint32_t SheetValueSize(int kind)
{
    // A texture has two sizes: the sheet holds an id and a dimension, while the recorded commands
    // hold a GfxTextureBinding. This is the size to check against the sheet;
    // GetDisplayListPatchValueSize is the size written to the destination.
    return kind == kDisplayListTexturePatch ? static_cast<uint32_t>(sizeof(SheetTextureValue))
                                            : GetDisplayListPatchValueSize(kind);
}

void WriteDefaultValue(int kind, void* destination)
{
    // Zero is the default for the other kinds, but an all-zero matrix would collapse whatever it
    // transforms to a single point, so matrices get the identity instead.
    memset(destination, 0, GetDisplayListPatchValueSize(kind));
    if (kind == kDisplayListMatrixPatch)
    {
        Matrix4x4f identity;
        identity.SetIdentity();
        memcpy(destination, identity.m_Data, 64);
    }
}

// The binding of a texture value: its id, or the default texture of its dimension when it has none.
void WriteTextureBinding(const GpuProgramValueSource& patch, uint32_t textureID, uint32_t dimension, void* destination)
{
    // The binding index and sampler come from the patch and only the texture from the value: a
    // call may change which texture is bound, not where the program reads it.
    GfxTextureBinding binding;
    binding.bindingIndex = patch.textureIndex;
    binding.samplerData = patch.samplerIndex;
    binding.texture.value = textureID != 0 ? textureID : GetDefaultTextureID(static_cast<int32_t>(dimension)).value;
    memcpy(destination, &binding, sizeof(binding));
}

// Answers false when the name's type does not suit the patch's kind or its position is outside the
// table; GetPatchValue then goes on to look in the sheet. Nothing has been written to the
// destination in that case.
bool WriteBuiltinValue(int kind, const GpuProgramValueSource& patch, const BuiltinShaderParamValues& builtins,
                       void* destination)
{
    // A built-in name is a bit field: one mask gives the table (vector, matrix or texture), the
    // other the position in it.
    const uint32_t name = static_cast<uint32_t>(patch.nameId);
    const int position = static_cast<int>(name & FastPropertyName::kPositionMask);
    switch (name & FastPropertyName::kKindMask)
    {
    case FastPropertyName::kBuiltinVectorBits:
        if (kind != kDisplayListFloatPatch && kind != kDisplayListVectorPatch)
            return false;
        KS_ERROR_RETURN_IF(position >= kBuiltinVectorParamCount, false, "Display list patch names built-in vector %d",
                           position);
        // The size follows the patch's kind, not the parameter's, so a float patch takes just the
        // leading part of the vector.
        memcpy(destination, &builtins.GetVectorParam(position), GetDisplayListPatchValueSize(kind));
        return true;
    case FastPropertyName::kBuiltinMatrixBits:
        if (kind != kDisplayListMatrixPatch)
            return false;
        KS_ERROR_RETURN_IF(position >= kBuiltinMatrixParamCount, false, "Display list patch names built-in matrix %d",
                           position);
        memcpy(destination, builtins.GetMatrixParam(position).m_Data, 64);
        return true;
    case FastPropertyName::kBuiltinTexEnvBits:
    {
        if (kind != kDisplayListTexturePatch)
            return false;
        KS_ERROR_RETURN_IF(position >= kBuiltinTexEnvParamCount, false, "Display list patch names built-in texture %d",
                           position);
        const BuiltinTexEnvValue& texture = builtins.GetTexEnvParam(position);
        WriteTextureBinding(patch, texture.textureID, texture.dimension, destination);
        return true;
    }
    default: return false;
    }
}
}

ThreadedDisplayList::ThreadedDisplayList(GfxDeviceClient& client, const void* data, uint32_t size,
                                         const DisplayListContext& context)
    : m_Client(client),
      m_Data(MemoryLabel::GfxDevice),
      m_HasShaderState(context.m_HasShaderState),
      m_UserStencilRef(context.m_UserStencilRef),
      m_CalledLists(MemoryLabel::GfxDevice)
{
    // No reference is added for these pointers, yet the destructor releases one for each. Every
    // entry must therefore arrive with a reference this list may give up.
    m_CalledLists.assign(context.m_CalledLists.begin(), context.m_CalledLists.end());
    m_Data.resize_uninitialized(size);
    if (size != 0)
        memcpy(m_Data.data(), data, size);
    memcpy(m_ActiveShaders, context.m_ActiveShaders, sizeof(m_ActiveShaders));
    for (int kind = 0; kind < kDisplayListPatchKindCount; ++kind)
    {
        // The test below compares the offset first because the subtraction is unsigned and would
        // wrap for an offset past the end. With 100 recorded bytes and a 16-byte value, offset 84
        // fits exactly, while offset 96 leaves 4 bytes and is dropped.
        const uint64_t valueSize = GetDisplayListPatchValueSize(kind);
        for (const GpuProgramValueSource& patch : context.GetPatches(kind))
        {
            // A place outside the recording would write past the list's bytes at every call.
            if (patch.streamOffset > size || size - patch.streamOffset < valueSize)
            {
                ErrorStringF("Display list patch at offset %llu does not fit the %u recorded bytes",
                             static_cast<unsigned long long>(patch.streamOffset), size);
                continue;
            }
            GpuProgramValueSource kept = patch;
            // The recorded binding holds the unit and sampler the program reads the texture with.
            if (kind == kDisplayListTexturePatch)
            {
                // Read now, while the recorded bytes are untouched: each call overwrites the whole
                // binding, after which these two values could only come from the patch.
                GfxTextureBinding recorded;
                memcpy(&recorded, m_Data.data() + patch.streamOffset, sizeof(recorded));
                kept.textureIndex = recorded.bindingIndex;
                kept.samplerIndex = recorded.samplerData;
            }
            m_Patches[kind].push_back(kept);
        }
    }
}

ThreadedDisplayList::~ThreadedDisplayList()
{
    for (ThreadSharedObject* list : m_CalledLists)
        list->Release(MemoryLabel::GfxDevice);
}

// Tries three sources in turn, and an unusable one falls through to the next, so the destination
// is filled on every path.
void ThreadedDisplayList::GetPatchValue(int kind, const GpuProgramValueSource& patch, const ShaderPropertySheet& sheet,
                                        const BuiltinShaderParamValues& builtins, void* destination)
{
    if (FastPropertyName(patch.nameId).IsBuiltin() && kind != kDisplayListBufferPatch &&
        WriteBuiltinValue(kind, patch, builtins, destination))
        return;

    const ShaderSheetFunctions& sheets = GetShaderSheetFunctions();
    // A texture patch with a negative index is not looked up by name and gets the default value;
    // the other kinds get a second chance through their name.
    int32_t offset = patch.sourceIndex;
    if (offset < 0 && kind != kDisplayListTexturePatch)
        offset = sheets.findValueOffset(sheet, SheetKindOf(kind), FastPropertyName(patch.nameId));
    // Guards the read from the sheet's memory. With 40 bytes of values and a need of 16, offset 24
    // is the last that passes; offset 32 leaves 8 bytes, so it is reported and the default is
    // used.
    const uint64_t need = SheetValueSize(kind);
    const uint64_t valueSize = sheets.getValueSize(sheet);
    if (offset >= 0 && (static_cast<uint64_t>(offset) > valueSize || valueSize - static_cast<uint64_t>(offset) < need))
    {
        // The sheet of this call is laid out differently from the one recorded.
        ErrorStringF("Display list value at offset %d lies outside the sheet's %llu bytes", offset,
                     static_cast<unsigned long long>(valueSize));
        offset = -1;
    }
    if (offset < 0)
    {
        WriteDefaultValue(kind, destination);
        return;
    }
    const uint8_t* value = sheets.getValueData(sheet, offset);
    if (kind == kDisplayListTexturePatch)
    {
        SheetTextureValue texture;
        memcpy(&texture, value, sizeof(texture));
        WriteTextureBinding(patch, texture.textureID, texture.dimension, destination);
        return;
    }
    memcpy(destination, value, GetDisplayListPatchValueSize(kind));
}

// Each group is packed without gaps, so the pointer moves on by one value per patch. The pointer
// of a kind without patches is never read and may be null.
void ThreadedDisplayList::ApplyPatches(const uint8_t* const groups[kDisplayListPatchKindCount])
{
    for (int kind = 0; kind < kDisplayListPatchKindCount; ++kind)
    {
        const uint32_t valueSize = GetDisplayListPatchValueSize(kind);
        const uint8_t* value = groups[kind];
        for (const GpuProgramValueSource& patch : m_Patches[kind])
        {
            memcpy(m_Data.data() + patch.streamOffset, value, valueSize);
            value += valueSize;
        }
    }
}

void ThreadedDisplayList::Call(const ShaderPropertySheet& sheet)
{
    const BuiltinShaderParamValues& builtins = m_Client.GetBuiltinParamValues();
    if (m_Client.IsSerializing())
    {
        // On the main stream the worker drops this reference at the list's end command; inside a
        // recording it stays with the list recorded, for all its plays.
        AddRef();
        m_Client.KeepCalledList(*this);
        // The values are written to the stream instead of m_Data, because the worker may still
        // have to play an earlier call from those same bytes.
        CommandStreamBuffer& stream = m_Client.GetCommandStream();
        stream.WriteValue(uint32_t(kGfxCmd_CallDisplayList));
        stream.WriteValue(this);
        for (int kind = 0; kind < kDisplayListPatchKindCount; ++kind)
        {
            const dynamic_array<GpuProgramValueSource>& patches = m_Patches[kind];
            if (patches.empty())
                continue;
            // A kind without patches writes nothing, not even a marker, so the reader must skip
            // the same kinds by looking at the same patch lists. With a value size of 16, three
            // patches take 48 bytes and the third starts at byte 32.
            const uint32_t valueSize = GetDisplayListPatchValueSize(kind);
            auto* group = static_cast<uint8_t*>(stream.GetWriteDataPointer(valueSize * patches.size(), 4));
            if (group == nullptr)
                return;
            for (size_t i = 0; i < patches.size(); ++i)
                GetPatchValue(kind, patches[i], sheet, builtins, group + i * valueSize);
        }
    }
    else
    {
        // Nothing is queued in this mode, so each value goes directly to the place where
        // ApplyPatches would have copied it.
        for (int kind = 0; kind < kDisplayListPatchKindCount; ++kind)
        {
            for (const GpuProgramValueSource& patch : m_Patches[kind])
                GetPatchValue(kind, patch, sheet, builtins, m_Data.data() + patch.streamOffset);
        }
        if (GfxDeviceWorker* worker = m_Client.GetWorker())
            worker->CallImmediate(this);
        else
            ErrorString("A display list cannot be played by a device client without a worker");
    }
    // The replayed commands do not pass through the client's own setters, so its record of the
    // shaders and the stencil reference is brought in line here, in both modes. Otherwise later
    // calls would be judged against state from before the list.
    if (m_HasShaderState)
        m_Client.AdoptDisplayListShaders(*this);
    m_Client.StoreStencilReference(m_UserStencilRef);
}
