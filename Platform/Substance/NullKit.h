#pragma once

#include "Platform/Substance/SubstanceKit.h"

namespace substance
{
// The code every operation of the null kit answers.
constexpr Result kErrorUnavailable = 0x5A;

// The kit of this host: there is no procedural-texture engine, so every operation fails with
// kErrorUnavailable and hands out no object.
class NullKit final : public Kit
{
public:
    Result CreateLinkerContext(LinkerContext** context, uint32_t apiVersion, uint32_t engine) override;
    Result SetLinkerCallback(LinkerContext* context, uint32_t kind, UIDCollisionCallback callback) override;
    Result CreateLinkerHandle(LinkerHandle** handle, LinkerContext* context) override;
    Result PushAssembly(LinkerHandle* handle, const void* assembly, uint32_t size) override;
    Result ShuffleOutput(LinkerHandle* handle, uint32_t* newUID, uint32_t pixelFormat, uint32_t mipmaps,
                         uint32_t sourceKind, const ShuffleRecord& shuffle) override;
    Result FixInputValue(LinkerHandle* handle, uint32_t inputUID, const int32_t values[4]) override;
    Result SelectOutputs(LinkerHandle* handle, uint32_t selection, uint32_t outputUID) override;
    Result Link(LinkerHandle* handle, const void** assembly, uint32_t* size) override;
    Result ReleaseLinkerHandle(LinkerHandle* handle) override;
    Result ReleaseLinkerContext(LinkerContext* context) override;
    Result CreateContext(Context** context, const ContextCallbacks& callbacks) override;
    Result ReleaseContext(Context* context) override;
    Result InitHandle(Handle** handle, Context* context, const void* assembly, uint32_t size) override;
    Result GetInputDesc(Handle* handle, uint32_t index, InputDesc* desc) override;
    Result PushInput(Handle* handle, uint32_t flags, uint32_t index, int32_t type, const void* value) override;
    Result PushOutputs(Handle* handle, uint32_t flags, const uint32_t* uids, uint32_t count) override;
    Result Start(Handle* handle, uint32_t flags) override;
    Result Flush(Handle* handle) override;
    Result SetHardwareResources(Handle* handle, const HardwareResources& resources) override;
    Result ReleaseHandle(Handle* handle) override;
};

// The process's null kit.
Kit& GetNullKit();
}
