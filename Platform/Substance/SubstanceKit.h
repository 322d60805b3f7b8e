#pragma once

#include <cstddef>
#include <cstdint>

// The procedural-texture kit: a linker that combines compiled graphs into one linked assembly, and
// an engine that computes a linked assembly's outputs. Every operation answers 0 on success and a
// kit error code otherwise; kit objects are opaque handles.
namespace substance
{
typedef uint32_t Result;
constexpr Result kOk = 0;

struct LinkerContext;
struct LinkerHandle;
struct Context;
struct Handle;

constexpr uint32_t kLinkerApiVersion = 0x10001;
constexpr uint32_t kLinkerEngine = 27;
// The linker callback kind that reports UIDs changed by a push.
constexpr uint32_t kLinkerCallbackUIDCollision = 4;
// What a UID collision renamed.
constexpr uint32_t kCollisionOutput = 0;
constexpr uint32_t kCollisionInput = 1;
// Output selection: one UID on, or every output off.
constexpr uint32_t kSelectOutput = 1;
constexpr uint32_t kUnselectAll = 2;
// Shuffled outputs take their channels from package outputs.
constexpr uint32_t kShuffleFromOutputs = 2;
// Push flags: the list holds output UIDs; the push only announces what will follow.
constexpr uint32_t kPushOutputUIDs = 0x2;
constexpr uint32_t kPushHint = 0x800;

// Kit pixel formats.
enum PixelFormat : uint8_t
{
    kFormatRGBA8 = 0,
    kFormatDXT1 = 1,
    kFormatPVRTC4 = 7,
    kFormatETC1 = 11,
    kFormatDXT5 = 17,
};

// One channel of a shuffled output: where it reads, and the levels it maps 0 and 1 to.
struct ShuffleChannel
{
    uint32_t sourceUID;
    uint32_t sourceChannel;
    float levelAtZero;
    float levelAtOne;
};

struct ShuffleRecord
{
    ShuffleChannel channels[4];
    uint32_t useLevels;
};
static_assert(sizeof(ShuffleRecord) == 68);

// A computed output as the kit hands it over.
struct OutputTexture
{
    void* pixels;
    uint16_t width;
    uint16_t height;
    uint8_t pixelFormat;
    uint8_t channelOrder;
    // 0 means the full chain.
    uint8_t mipmaps;
    uint8_t spare;
};
static_assert(sizeof(OutputTexture) == 16);

struct InputDesc
{
    uint32_t uid;
    int32_t type;
};

// An image input: the host fills it with 8-bit RGBA pixels when the kit asks for them.
struct InputImage
{
    const uint8_t* pixels;
    uint32_t width;
    uint32_t height;
    uint32_t rowBytes;
};

// Which processors the kit may use (one byte per processor) and its memory budget.
struct HardwareResources
{
    uint8_t bytes[112];
};
constexpr size_t kProcessorTableOffset = 4;
constexpr size_t kProcessorCount = 32;
constexpr size_t kMemoryBudgetOffset = 72;

typedef void (*UIDCollisionCallback)(LinkerHandle* handle, uint32_t kind, uint32_t previousUID, uint32_t newUID);

// What a kit context calls back during a start, on the starting thread.
struct ContextCallbacks
{
    void* user;
    // A finished output; its pixels come from allocate and are the host's from then on.
    void (*outputCompleted)(void* user, Handle* handle, uint32_t outputUID, const OutputTexture& output);
    // The kit needs the pixels of an image input pushed with this record.
    void (*inputImageNeeded)(void* user, Handle* handle, InputImage* image);
    void* (*allocate)(void* user, size_t bytes, size_t alignment);
};

class Kit
{
public:
    virtual ~Kit() = default;

    // The linker.
    virtual Result CreateLinkerContext(LinkerContext** context, uint32_t apiVersion, uint32_t engine) = 0;
    virtual Result SetLinkerCallback(LinkerContext* context, uint32_t kind, UIDCollisionCallback callback) = 0;
    virtual Result CreateLinkerHandle(LinkerHandle** handle, LinkerContext* context) = 0;
    virtual Result PushAssembly(LinkerHandle* handle, const void* assembly, uint32_t size) = 0;
    virtual Result ShuffleOutput(LinkerHandle* handle, uint32_t* newUID, uint32_t pixelFormat, uint32_t mipmaps,
                                 uint32_t sourceKind, const ShuffleRecord& shuffle) = 0;
    virtual Result FixInputValue(LinkerHandle* handle, uint32_t inputUID, const int32_t values[4]) = 0;
    virtual Result SelectOutputs(LinkerHandle* handle, uint32_t selection, uint32_t outputUID) = 0;
    // The assembly stays valid until the handle and its context are released.
    virtual Result Link(LinkerHandle* handle, const void** assembly, uint32_t* size) = 0;
    virtual Result ReleaseLinkerHandle(LinkerHandle* handle) = 0;
    virtual Result ReleaseLinkerContext(LinkerContext* context) = 0;

    // The engine.
    virtual Result CreateContext(Context** context, const ContextCallbacks& callbacks) = 0;
    virtual Result ReleaseContext(Context* context) = 0;
    virtual Result InitHandle(Handle** handle, Context* context, const void* assembly, uint32_t size) = 0;
    // Fails past the last input.
    virtual Result GetInputDesc(Handle* handle, uint32_t index, InputDesc* desc) = 0;
    // Four floats for types 0-3, four 32-bit integers for 4 and 8-10, an InputImage for 5; no value
    // with the hint flag.
    virtual Result PushInput(Handle* handle, uint32_t flags, uint32_t index, int32_t type, const void* value) = 0;
    virtual Result PushOutputs(Handle* handle, uint32_t flags, const uint32_t* uids, uint32_t count) = 0;
    // Computes on the calling thread; every finished output reaches the context's callback before
    // it returns.
    virtual Result Start(Handle* handle, uint32_t flags) = 0;
    virtual Result Flush(Handle* handle) = 0;
    virtual Result SetHardwareResources(Handle* handle, const HardwareResources& resources) = 0;
    virtual Result ReleaseHandle(Handle* handle) = 0;
};
}
