#pragma once

#include "Platform/Substance/SubstanceKit.h"
#include "Runtime/CoreServices/Threads/Mutex.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace kestrum::test
{
// One package graph the fake kit links: inputs by UID and kit type, outputs by UID with the
// level-0 size and the colour every pixel has.
struct FakeSubstanceGraph
{
    struct Input
    {
        uint32_t uid;
        int32_t type;
    };
    struct Output
    {
        uint32_t uid;
        uint16_t width;
        uint16_t height;
        uint8_t color[4];
    };
    std::vector<Input> inputs;
    std::vector<Output> outputs;

    // The compiled assembly a package stores.
    std::vector<uint8_t> Compile() const;
};

// A procedural-texture kit for tests. Pushing a package twice into one linker renames the second
// copy's UIDs (reported through the collision callback); a link keeps the shuffled outputs whose
// source is selected and the inputs not fixed. A start computes synchronously: each wanted output
// is filled with its shuffled colour, byte 0 raised by the sum of the first components of the
// numeric inputs (floats x 255), bytes 1 and 2 taken from the first pixel of the last image input
// when there is one. Every call is recorded; any operation can be made to fail.
class FakeSubstanceKit final : public substance::Kit
{
public:
    enum class Operation
    {
        kCreateLinkerContext,
        kSetLinkerCallback,
        kCreateLinkerHandle,
        kPushAssembly,
        kShuffleOutput,
        kFixInputValue,
        kSelectOutputs,
        kUnselectAll,
        kLink,
        kCreateContext,
        kInitHandle,
        kPushInput,
        kPushOutputs,
        kStart,
        kSetHardwareResources,
    };

    struct PushedInput
    {
        uint32_t index;
        int32_t type;
        bool hint;
        float floats[4];
        int32_t integers[4];
    };
    struct PushedOutputs
    {
        uint32_t flags;
        std::vector<uint32_t> uids;
    };

    FakeSubstanceKit();
    ~FakeSubstanceKit() override;

    // The operation answers the code from its nth call on (1 = the next call).
    void FailOperation(Operation operation, substance::Result code, int fromCall = 1);

    substance::Result CreateLinkerContext(substance::LinkerContext** context, uint32_t apiVersion,
                                          uint32_t engine) override;
    substance::Result SetLinkerCallback(substance::LinkerContext* context, uint32_t kind,
                                        substance::UIDCollisionCallback callback) override;
    substance::Result CreateLinkerHandle(substance::LinkerHandle** handle, substance::LinkerContext* context) override;
    substance::Result PushAssembly(substance::LinkerHandle* handle, const void* assembly, uint32_t size) override;
    substance::Result ShuffleOutput(substance::LinkerHandle* handle, uint32_t* newUID, uint32_t pixelFormat,
                                    uint32_t mipmaps, uint32_t sourceKind,
                                    const substance::ShuffleRecord& shuffle) override;
    substance::Result FixInputValue(substance::LinkerHandle* handle, uint32_t inputUID,
                                    const int32_t values[4]) override;
    substance::Result SelectOutputs(substance::LinkerHandle* handle, uint32_t selection, uint32_t outputUID) override;
    substance::Result Link(substance::LinkerHandle* handle, const void** assembly, uint32_t* size) override;
    substance::Result ReleaseLinkerHandle(substance::LinkerHandle* handle) override;
    substance::Result ReleaseLinkerContext(substance::LinkerContext* context) override;
    substance::Result CreateContext(substance::Context** context,
                                    const substance::ContextCallbacks& callbacks) override;
    substance::Result ReleaseContext(substance::Context* context) override;
    substance::Result InitHandle(substance::Handle** handle, substance::Context* context, const void* assembly,
                                 uint32_t size) override;
    substance::Result GetInputDesc(substance::Handle* handle, uint32_t index, substance::InputDesc* desc) override;
    substance::Result PushInput(substance::Handle* handle, uint32_t flags, uint32_t index, int32_t type,
                                const void* value) override;
    substance::Result PushOutputs(substance::Handle* handle, uint32_t flags, const uint32_t* uids,
                                  uint32_t count) override;
    substance::Result Start(substance::Handle* handle, uint32_t flags) override;
    substance::Result Flush(substance::Handle* handle) override;
    substance::Result SetHardwareResources(substance::Handle* handle,
                                           const substance::HardwareResources& resources) override;
    substance::Result ReleaseHandle(substance::Handle* handle) override;

    // What was asked of it, under its lock.
    int GetAssemblyPushes() const;
    int GetLinks() const;
    int GetStarts() const;
    int GetComputedOutputs() const;
    int GetLiveHandles() const;
    int GetLiveLinkerObjects() const;
    std::vector<PushedInput> GetPushedInputs() const;
    std::vector<PushedOutputs> GetPushedOutputs() const;
    std::vector<substance::HardwareResources> GetHardwareResources() const;
    std::vector<uint32_t> GetFixedInputs() const;
    std::vector<substance::ShuffleRecord> GetShuffles() const;
    std::vector<uint32_t> GetShuffleFormats() const;
    void ClearRecords();

private:
    struct Linker;
    struct Engine;
    struct ContextRecord;
    substance::Result Check(Operation operation);

    mutable Mutex m_Mutex;
    std::map<Operation, std::pair<substance::Result, int>> m_Failures;
    std::map<Operation, int> m_Calls;
    int m_AssemblyPushes = 0;
    int m_Links = 0;
    int m_Starts = 0;
    int m_ComputedOutputs = 0;
    int m_LiveHandles = 0;
    int m_LiveLinkerObjects = 0;
    std::vector<PushedInput> m_PushedInputs;
    std::vector<PushedOutputs> m_PushedOutputs;
    std::vector<substance::HardwareResources> m_Resources;
    std::vector<uint32_t> m_FixedInputs;
    std::vector<substance::ShuffleRecord> m_Shuffles;
    std::vector<uint32_t> m_ShuffleFormats;
};
}
