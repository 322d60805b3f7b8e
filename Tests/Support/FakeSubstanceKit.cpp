/*
 * Imitates a substance linker and renderer closely enough to test a host against it, with solid
 * colours in place of real textures. A graph compiled to a small package is pushed into a linker,
 * where outputs are shuffled and inputs fixed; Link then writes an assembly that InitHandle parses
 * into an engine. Inputs and wanted outputs are pushed to the engine, and Start computes them
 * synchronously through the host's callbacks. One mutex guards the counters and records that tests
 * read, and it is released around the host callbacks. Handles are raw pointers that the caller
 * must give back through the matching release call.
 */
#include "Tests/Support/FakeSubstanceKit.h"

#include "Runtime/GraphicsDevice/Formats/TextureFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace kestrum::test
{
namespace
{
// Packages and linked assemblies begin with different marks, so PushAssembly refuses a linked
// assembly and InitHandle refuses a package that was not linked.
constexpr char kPackageMagic[4] = {'F', 'K', 'P', 'K'};
constexpr char kLinkedMagic[8] = {'S', 'B', 'S', 'B', 'I', 'N', 0, 0};
// Renamed and shuffled UIDs are both counted up from here, skipping those already taken.
constexpr uint32_t kFirstRenamedUID = 0x40000000;
constexpr substance::Result kBadArgument = 0x31;

// Copied byte for byte into packages and assemblies, so its layout is the format. The spare bytes
// fill what would otherwise be padding: 4 + 2 + 2 + 1 + 1 + 2 + 4 = 16, which the assertion below
// holds fixed.
struct OutputRecord
{
    uint32_t uid;
    uint16_t width;
    uint16_t height;
    uint8_t format;
    uint8_t mipmaps;
    uint8_t spare[2];
    uint8_t color[4];
};
static_assert(sizeof(OutputRecord) == 16);

// Copies the raw bytes of the value, so T must be trivially copyable, and ReadAt must read with
// the same type.
template<class T>
void Append(std::vector<uint8_t>& bytes, const T& value)
{
    const auto* begin = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), begin, begin + sizeof(T));
}

// Reads one value and moves the offset past it. When too few bytes are left, both the offset and
// the value stay unchanged. With size 12 and offset 8 a 4-byte value fits (8 + 4 = 12); at offset
// 9 it does not.
template<class T>
bool ReadAt(const uint8_t* bytes, size_t size, size_t& offset, T& value)
{
    if (offset + sizeof(T) > size)
        return false;
    // memcpy works at whatever alignment the offset has; reading through a cast pointer would not.
    memcpy(&value, bytes + offset, sizeof(T));
    offset += sizeof(T);
    return true;
}

// A format not listed counts as RGBA32, which is also the one format that Start fills with colour.
TextureFormat EngineFormat(uint8_t kitFormat)
{
    switch (kitFormat)
    {
    case substance::kFormatDXT1: return kTexFormatDXT1;
    case substance::kFormatDXT5: return kTexFormatDXT5;
    case substance::kFormatPVRTC4: return kTexFormatPVRTC_RGBA4;
    case substance::kFormatETC1: return kTexFormatETC_RGB4;
    default: return kTexFormatRGBA32;
    }
}
}

// Layout: 4 mark bytes, the input count, the output count, then the inputs and the outputs. That
// makes 12 bytes before the first record, the minimum PushAssembly asks for. Format and mipmap
// count are written as 0 and 1 because ShuffleOutput supplies the real ones for linked outputs.
std::vector<uint8_t> FakeSubstanceGraph::Compile() const
{
    std::vector<uint8_t> bytes(kPackageMagic, kPackageMagic + 4);
    Append(bytes, static_cast<uint32_t>(inputs.size()));
    Append(bytes, static_cast<uint32_t>(outputs.size()));
    for (const Input& input : inputs)
    {
        Append(bytes, input.uid);
        Append(bytes, input.type);
    }
    for (const Output& output : outputs)
        Append(bytes, OutputRecord{output.uid,
                                   output.width,
                                   output.height,
                                   0,
                                   1,
                                   {},
                                   {output.color[0], output.color[1], output.color[2], output.color[3]}});
    return bytes;
}

// Serves both kinds of context: linker contexts use the collision callback, render contexts the
// callback table. Linkers and engines keep a plain pointer to it, so a context must outlive their
// use of it.
struct FakeSubstanceKit::ContextRecord
{
    substance::UIDCollisionCallback collision = nullptr;
    substance::ContextCallbacks callbacks{};
};

// State of one link job. Outputs from packages and shuffled outputs are kept apart, because only
// the former can be shuffle sources or be selected, and only the latter reach the linked assembly.
struct FakeSubstanceKit::Linker
{
    ContextRecord* context = nullptr;
    std::vector<FakeSubstanceGraph::Input> inputs;
    std::map<uint32_t, OutputRecord> outputs;
    struct Shuffled
    {
        uint32_t uid;
        uint32_t format;
        uint32_t mipmaps;
        substance::ShuffleRecord record;
    };
    std::vector<Shuffled> shuffled;
    std::set<uint32_t> fixed;
    std::set<uint32_t> selected;
    // Link hands out a pointer into this buffer, so the bytes last until the next Link on the
    // handle or its release.
    std::vector<uint8_t> linked;
    uint32_t nextUID = kFirstRenamedUID;

    // Inputs, outputs and shuffled outputs share one UID space, so an input clashes with an output
    // of the same number too.
    bool HasUID(uint32_t uid) const
    {
        return outputs.count(uid) != 0 ||
               std::any_of(inputs.begin(), inputs.end(), [uid](const auto& input) { return input.uid == uid; }) ||
               std::any_of(shuffled.begin(), shuffled.end(), [uid](const Shuffled& s) { return s.uid == uid; });
    }
    // Skips taken numbers and steps past the one it returns, so two calls in a row differ even if
    // the first result has not been stored yet.
    uint32_t NewUID()
    {
        while (HasUID(nextUID))
            ++nextUID;
        return nextUID++;
    }
    // Works out one colour byte of a shuffled output. A source channel of 4 or more gives 0. With
    // levels, the byte is mapped linearly between the two level values: byte 51 is t = 0.2, and
    // levels 1 at zero and 0 at one give 0.8, so 204, an inversion.
    uint8_t Channel(const substance::ShuffleChannel& entry, bool levels) const
    {
        const auto source = outputs.find(entry.sourceUID);
        const uint8_t value =
            source != outputs.end() && entry.sourceChannel < 4 ? source->second.color[entry.sourceChannel] : 0;
        if (!levels)
            return value;
        const float t = static_cast<float>(value) / 255.0f;
        return static_cast<uint8_t>(
            std::lround((entry.levelAtZero + (entry.levelAtOne - entry.levelAtZero) * t) * 255.0f));
    }
};

// State of one render handle. The pushed values persist from one Start to the next, while images
// and wanted outputs are used up by it. Values and images are keyed by input index, not by UID.
struct FakeSubstanceKit::Engine
{
    ContextRecord* context = nullptr;
    std::vector<FakeSubstanceGraph::Input> inputs;
    std::vector<OutputRecord> outputs;
    std::map<uint32_t, PushedInput> values;
    std::map<uint32_t, substance::InputImage*> images;
    std::vector<uint32_t> wanted;
};

FakeSubstanceKit::FakeSubstanceKit() = default;
FakeSubstanceKit::~FakeSubstanceKit() = default;

// Makes an operation fail with the code from a call counted from now on. After two calls, a
// fromCall of 1 sets the threshold to 3, so the very next call fails, and so do the ones after it.
// Setting it again for the same operation replaces the earlier plan.
void FakeSubstanceKit::FailOperation(Operation operation, substance::Result code, int fromCall)
{
    ScopedMutexLock lock(m_Mutex);
    m_Failures[operation] = {code, m_Calls[operation] + fromCall};
}

// Counts the call and returns the planned failure once its threshold is reached. The caller must
// hold m_Mutex. Call it once per operation, because each call moves the count on.
substance::Result FakeSubstanceKit::Check(Operation operation)
{
    const int call = ++m_Calls[operation];
    const auto failure = m_Failures.find(operation);
    return failure != m_Failures.end() && call >= failure->second.second ? failure->second.first : substance::kOk;
}

substance::Result FakeSubstanceKit::CreateLinkerContext(substance::LinkerContext** context, uint32_t apiVersion,
                                                        uint32_t engine)
{
    ScopedMutexLock lock(m_Mutex);
    *context = nullptr;
    // A planned failure comes before the argument checks, and the result pointer is already null
    // by then, so a failing call leaves nothing to release.
    if (const substance::Result result = Check(Operation::kCreateLinkerContext))
        return result;
    if (apiVersion != substance::kLinkerApiVersion || engine != substance::kLinkerEngine)
        return kBadArgument;
    *context = reinterpret_cast<substance::LinkerContext*>(new ContextRecord());
    // Linker contexts and linker handles share this counter; it returns to its earlier value only
    // when both have been released.
    ++m_LiveLinkerObjects;
    return substance::kOk;
}

substance::Result FakeSubstanceKit::SetLinkerCallback(substance::LinkerContext* context, uint32_t kind,
                                                      substance::UIDCollisionCallback callback)
{
    ScopedMutexLock lock(m_Mutex);
    if (const substance::Result result = Check(Operation::kSetLinkerCallback))
        return result;
    if (kind != substance::kLinkerCallbackUIDCollision)
        return kBadArgument;
    // One callback per context: a later call replaces it. PushAssembly reads it at each push, so
    // it also applies to handles created earlier.
    reinterpret_cast<ContextRecord*>(context)->collision = callback;
    return substance::kOk;
}

substance::Result FakeSubstanceKit::CreateLinkerHandle(substance::LinkerHandle** handle,
                                                       substance::LinkerContext* context)
{
    ScopedMutexLock lock(m_Mutex);
    *handle = nullptr;
    if (const substance::Result result = Check(Operation::kCreateLinkerHandle))
        return result;
    auto* linker = new Linker();
    linker->context = reinterpret_cast<ContextRecord*>(context);
    *handle = reinterpret_cast<substance::LinkerHandle*>(linker);
    ++m_LiveLinkerObjects;
    return substance::kOk;
}

// Adds a package to the linker and gives new UIDs to inputs and outputs that clash with what is
// there. Two packages that both have output 5 end up as 5 and 0x40000000, and the callback is told
// of that pair. The rename list is gathered under the lock and reported after it.
substance::Result FakeSubstanceKit::PushAssembly(substance::LinkerHandle* handle, const void* assembly, uint32_t size)
{
    std::vector<std::pair<uint32_t, std::pair<uint32_t, uint32_t>>> renames;
    auto& linker = *reinterpret_cast<Linker*>(handle);
    {
        ScopedMutexLock lock(m_Mutex);
        if (const substance::Result result = Check(Operation::kPushAssembly))
            return result;
        const auto* bytes = static_cast<const uint8_t*>(assembly);
        // Reading starts behind the 4 mark bytes, at the input count.
        size_t offset = 4;
        uint32_t inputCount = 0, outputCount = 0;
        if (bytes == nullptr || size < 12 || memcmp(bytes, kPackageMagic, 4) != 0 ||
            !ReadAt(bytes, size, offset, inputCount) || !ReadAt(bytes, size, offset, outputCount))
            return kBadArgument;
        // The package is parsed completely into local lists before the linker is touched, so one
        // that ends too early adds nothing and is not counted as a push.
        std::vector<FakeSubstanceGraph::Input> inputs(inputCount);
        std::vector<OutputRecord> outputs(outputCount);
        for (auto& input : inputs)
        {
            if (!ReadAt(bytes, size, offset, input.uid) || !ReadAt(bytes, size, offset, input.type))
                return kBadArgument;
        }
        for (auto& output : outputs)
        {
            if (!ReadAt(bytes, size, offset, output))
                return kBadArgument;
        }
        ++m_AssemblyPushes;
        // Each input is added before the next is checked, and inputs come before outputs, so
        // clashes inside a single package are resolved as well. Of two equal UIDs the first keeps
        // its number.
        for (auto& input : inputs)
        {
            if (linker.HasUID(input.uid))
            {
                const uint32_t renamed = linker.NewUID();
                renames.push_back({substance::kCollisionInput, {input.uid, renamed}});
                input.uid = renamed;
            }
            linker.inputs.push_back(input);
        }
        for (auto& output : outputs)
        {
            if (linker.HasUID(output.uid))
            {
                const uint32_t renamed = linker.NewUID();
                renames.push_back({substance::kCollisionOutput, {output.uid, renamed}});
                output.uid = renamed;
            }
            linker.outputs[output.uid] = output;
        }
    }
    // Outside the lock: the host's callback may call back into the kit.
    if (linker.context->collision != nullptr)
    {
        // By now the linker already holds the new UIDs. Renames are reported inputs first, each
        // with the old UID and then the new one.
        for (const auto& rename : renames)
            linker.context->collision(handle, rename.first, rename.second.first, rename.second.second);
    }
    return substance::kOk;
}

substance::Result FakeSubstanceKit::ShuffleOutput(substance::LinkerHandle* handle, uint32_t* newUID,
                                                  uint32_t pixelFormat, uint32_t mipmaps, uint32_t sourceKind,
                                                  const substance::ShuffleRecord& shuffle)
{
    ScopedMutexLock lock(m_Mutex);
    *newUID = 0;
    if (const substance::Result result = Check(Operation::kShuffleOutput))
        return result;
    auto& linker = *reinterpret_cast<Linker*>(handle);
    if (sourceKind != substance::kShuffleFromOutputs)
        return kBadArgument;
    // Each channel must name an output that came from a package, even if it is not meant to
    // contribute. The result of an earlier shuffle is refused as a source, because it is not in
    // the outputs map.
    for (const substance::ShuffleChannel& channel : shuffle.channels)
    {
        if (linker.outputs.count(channel.sourceUID) == 0)
            return kBadArgument;
    }
    *newUID = linker.NewUID();
    // Only the recipe is kept; Link works out the colour and size. The copies in m_Shuffles and
    // m_ShuffleFormats are for the tests.
    linker.shuffled.push_back({*newUID, pixelFormat, mipmaps, shuffle});
    m_Shuffles.push_back(shuffle);
    m_ShuffleFormats.push_back(pixelFormat);
    return substance::kOk;
}

// The value itself is ignored. What counts is that Link drops the input, so the linked assembly no
// longer offers it.
substance::Result FakeSubstanceKit::FixInputValue(substance::LinkerHandle* handle, uint32_t inputUID, const int32_t[4])
{
    ScopedMutexLock lock(m_Mutex);
    if (const substance::Result result = Check(Operation::kFixInputValue))
        return result;
    auto& linker = *reinterpret_cast<Linker*>(handle);
    if (std::none_of(linker.inputs.begin(), linker.inputs.end(),
                     [inputUID](const auto& in) { return in.uid == inputUID; }))
        return kBadArgument;
    linker.fixed.insert(inputUID);
    m_FixedInputs.push_back(inputUID);
    return substance::kOk;
}

// Unselecting and selecting are counted as separate operations, so a test can make either fail
// alone. An empty selection means that Link keeps all shuffled outputs, so clearing without
// selecting afterwards removes nothing.
substance::Result FakeSubstanceKit::SelectOutputs(substance::LinkerHandle* handle, uint32_t selection,
                                                  uint32_t outputUID)
{
    ScopedMutexLock lock(m_Mutex);
    auto& linker = *reinterpret_cast<Linker*>(handle);
    if (selection == substance::kUnselectAll)
    {
        if (const substance::Result result = Check(Operation::kUnselectAll))
            return result;
        linker.selected.clear();
        return substance::kOk;
    }
    if (const substance::Result result = Check(Operation::kSelectOutputs))
        return result;
    // Selection takes the UIDs of package outputs, after renaming, and not those that
    // ShuffleOutput returned.
    if (selection != substance::kSelectOutput || linker.outputs.count(outputUID) == 0)
        return kBadArgument;
    linker.selected.insert(outputUID);
    return substance::kOk;
}

// Writes the assembly that InitHandle reads: 8 mark bytes, the total length, both counts, the
// inputs that are not fixed, then the shuffled outputs. Package outputs that were not shuffled are
// left out. With no inputs and one output this makes 20 + 16 = 36 bytes.
substance::Result FakeSubstanceKit::Link(substance::LinkerHandle* handle, const void** assembly, uint32_t* size)
{
    ScopedMutexLock lock(m_Mutex);
    *assembly = nullptr;
    *size = 0;
    if (const substance::Result result = Check(Operation::kLink))
        return result;
    auto& linker = *reinterpret_cast<Linker*>(handle);
    std::vector<FakeSubstanceGraph::Input> inputs;
    for (const auto& input : linker.inputs)
    {
        // Leaving out an input moves the later ones down: with inputs 10, 11 and 12 and 11 fixed,
        // input 12 goes from index 2 to 1. The host must therefore look up indexes again through
        // GetInputDesc.
        if (linker.fixed.count(input.uid) == 0)
            inputs.push_back(input);
    }
    std::vector<OutputRecord> outputs;
    const bool selectAll = linker.selected.empty();
    for (const Linker::Shuffled& shuffled : linker.shuffled)
    {
        const uint32_t source = shuffled.record.channels[0].sourceUID;
        // A shuffled output stays if the source of its channel 0 or of its channel 1 is selected;
        // the other two channels have no say.
        if (!selectAll && linker.selected.count(source) == 0 &&
            linker.selected.count(shuffled.record.channels[1].sourceUID) == 0)
            continue;
        // The size comes from the source of channel 1. That entry exists, since ShuffleOutput
        // checked every channel's source.
        const OutputRecord& base = linker.outputs[shuffled.record.channels[1].sourceUID];
        OutputRecord record{shuffled.uid,
                            base.width,
                            base.height,
                            static_cast<uint8_t>(shuffled.format),
                            static_cast<uint8_t>(shuffled.mipmaps),
                            {},
                            {}};
        for (int channel = 0; channel < 4; ++channel)
            record.color[channel] = linker.Channel(shuffled.record.channels[channel], shuffled.record.useLevels != 0);
        outputs.push_back(record);
    }
    std::vector<uint8_t>& bytes = linker.linked;
    // assign discards an earlier link's bytes, so linking again starts afresh.
    bytes.assign(kLinkedMagic, kLinkedMagic + 8);
    // Placeholder for the total length, which is known only after the last record and is written
    // over it below at offset 8.
    Append(bytes, uint32_t{0});
    Append(bytes, static_cast<uint32_t>(inputs.size()));
    Append(bytes, static_cast<uint32_t>(outputs.size()));
    for (const auto& input : inputs)
    {
        Append(bytes, input.uid);
        Append(bytes, input.type);
    }
    for (const OutputRecord& output : outputs)
        Append(bytes, output);
    const auto total = static_cast<uint32_t>(bytes.size());
    memcpy(bytes.data() + 8, &total, 4);
    ++m_Links;
    *assembly = bytes.data();
    *size = total;
    return substance::kOk;
}

substance::Result FakeSubstanceKit::ReleaseLinkerHandle(substance::LinkerHandle* handle)
{
    ScopedMutexLock lock(m_Mutex);
    // Also frees the linked bytes, so the host must have copied the assembly by now if it still
    // needs it.
    delete reinterpret_cast<Linker*>(handle);
    --m_LiveLinkerObjects;
    return substance::kOk;
}

substance::Result FakeSubstanceKit::ReleaseLinkerContext(substance::LinkerContext* context)
{
    ScopedMutexLock lock(m_Mutex);
    delete reinterpret_cast<ContextRecord*>(context);
    --m_LiveLinkerObjects;
    return substance::kOk;
}

substance::Result FakeSubstanceKit::CreateContext(substance::Context** context,
                                                  const substance::ContextCallbacks& callbacks)
{
    ScopedMutexLock lock(m_Mutex);
    *context = nullptr;
    if (const substance::Result result = Check(Operation::kCreateContext))
        return result;
    // Unlike a linker context, this one is not included in the live object count.
    auto* record = new ContextRecord();
    // The callback table is copied, so the host's own struct need not stay alive; the user pointer
    // inside it must.
    record->callbacks = callbacks;
    *context = reinterpret_cast<substance::Context*>(record);
    return substance::kOk;
}

substance::Result FakeSubstanceKit::ReleaseContext(substance::Context* context)
{
    // No lock is taken because no shared record or counter changes here.
    delete reinterpret_cast<ContextRecord*>(context);
    return substance::kOk;
}

// Parses a linked assembly into an engine of its own. The records are copied out, so the engine
// keeps no pointer to the assembly's bytes.
substance::Result FakeSubstanceKit::InitHandle(substance::Handle** handle, substance::Context* context,
                                               const void* assembly, uint32_t size)
{
    ScopedMutexLock lock(m_Mutex);
    *handle = nullptr;
    if (const substance::Result result = Check(Operation::kInitHandle))
        return result;
    const auto* bytes = static_cast<const uint8_t*>(assembly);
    if (context == nullptr || bytes == nullptr || memcmp(bytes, kLinkedMagic, 8) != 0)
        return kBadArgument;
    uint32_t total = 0;
    memcpy(&total, bytes + 8, 4);
    // A clone's package copy comes without its length: the assembly's own tells it.
    if (size != 0 && size != total)
        return kBadArgument;
    // Parsing goes on behind the mark and the length, at the input count.
    size_t offset = 12;
    uint32_t inputCount = 0, outputCount = 0;
    ReadAt(bytes, total, offset, inputCount);
    ReadAt(bytes, total, offset, outputCount);
    // Held by a unique_ptr until parsing has succeeded, so the early returns below free it. The
    // handle is counted as live only after that.
    auto engine = std::make_unique<Engine>();
    engine->context = reinterpret_cast<ContextRecord*>(context);
    engine->inputs.resize(inputCount);
    engine->outputs.resize(outputCount);
    for (auto& input : engine->inputs)
    {
        if (!ReadAt(bytes, total, offset, input.uid) || !ReadAt(bytes, total, offset, input.type))
            return kBadArgument;
    }
    for (auto& output : engine->outputs)
    {
        if (!ReadAt(bytes, total, offset, output))
            return kBadArgument;
    }
    *handle = reinterpret_cast<substance::Handle*>(engine.release());
    ++m_LiveHandles;
    return substance::kOk;
}

substance::Result FakeSubstanceKit::GetInputDesc(substance::Handle* handle, uint32_t index, substance::InputDesc* desc)
{
    ScopedMutexLock lock(m_Mutex);
    const auto& engine = *reinterpret_cast<Engine*>(handle);
    // An index past the end is refused, so a host can tell where the inputs stop. This call does
    // not go through Check and cannot be made to fail by FailOperation.
    if (index >= engine.inputs.size())
        return kBadArgument;
    *desc = {engine.inputs[index].uid, engine.inputs[index].type};
    return substance::kOk;
}

substance::Result FakeSubstanceKit::PushInput(substance::Handle* handle, uint32_t flags, uint32_t index, int32_t type,
                                              const void* value)
{
    ScopedMutexLock lock(m_Mutex);
    if (const substance::Result result = Check(Operation::kPushInput))
        return result;
    auto& engine = *reinterpret_cast<Engine*>(handle);
    // The type must equal the one the assembly declares for this index; there is no conversion
    // between types.
    if (handle == nullptr || index >= engine.inputs.size() || engine.inputs[index].type != type)
        return kBadArgument;
    PushedInput pushed{index, type, (flags & substance::kPushHint) != 0, {}, {}};
    // A hint is recorded for the test but leaves the engine's values alone, so its value may be
    // null.
    if (!pushed.hint)
    {
        if (value == nullptr)
            return kBadArgument;
        // Type 5 is an image: only the pointer is kept, and the host must keep the image alive
        // until Start has used it. Types up to 3 are read as floats and the rest as integers. The
        // whole array is copied whatever the type, so the value must point to a full one.
        if (type == 5)
            engine.images[index] = const_cast<substance::InputImage*>(static_cast<const substance::InputImage*>(value));
        else if (type <= 3)
            memcpy(pushed.floats, value, sizeof(pushed.floats));
        else
            memcpy(pushed.integers, value, sizeof(pushed.integers));
        engine.values[index] = pushed;
    }
    m_PushedInputs.push_back(pushed);
    return substance::kOk;
}

substance::Result FakeSubstanceKit::PushOutputs(substance::Handle* handle, uint32_t flags, const uint32_t* uids,
                                                uint32_t count)
{
    ScopedMutexLock lock(m_Mutex);
    if (const substance::Result result = Check(Operation::kPushOutputs))
        return result;
    auto& engine = *reinterpret_cast<Engine*>(handle);
    m_PushedOutputs.push_back({flags, std::vector<uint32_t>(uids, uids + count)});
    // Wanted outputs add up over several calls until the next Start; a hint is recorded without
    // asking for anything.
    if ((flags & substance::kPushHint) == 0)
        engine.wanted.insert(engine.wanted.end(), uids, uids + count);
    return substance::kOk;
}

// Takes the pushed work under the lock, then renders it on the calling thread while the callbacks
// run unlocked. The output colour depends on the input values and images, so a test can see from
// the pixels whether its inputs arrived.
substance::Result FakeSubstanceKit::Start(substance::Handle* handle, uint32_t)
{
    auto& engine = *reinterpret_cast<Engine*>(handle);
    std::vector<uint32_t> wanted;
    std::vector<substance::InputImage*> images;
    int32_t raise = 0;
    {
        ScopedMutexLock lock(m_Mutex);
        ++m_Starts;
        if (const substance::Result result = Check(Operation::kStart))
        {
            // A failed start drops the requested outputs, so the next one does not compute them as
            // well.
            engine.wanted.clear();
            return result;
        }
        // Moves the requests out and leaves the engine's list empty for pushes made from inside a
        // callback.
        wanted.swap(engine.wanted);
        for (const auto& [index, value] : engine.values)
        {
            // The first component of each value adds to one sum, floats scaled by 255 and cut off.
            // A float of 0.5 gives 127 and an integer of 3 gives 3, so together they raise red by
            // 130. Images are left out, having no number of their own.
            if (value.type <= 3)
                raise += static_cast<int32_t>(value.floats[0] * 255.0f);
            else if (value.type != 5)
                raise += value.integers[0];
        }
        // Images are pushed for every start: the records are the host's only until it returns.
        for (const auto& image : engine.images)
            images.push_back(image.second);
        engine.images.clear();
    }
    const substance::ContextCallbacks& callbacks = engine.context->callbacks;
    const uint8_t* imagePixel = nullptr;
    for (substance::InputImage* image : images)
    {
        // The host supplies the pixels during this call, so they are looked at only afterwards.
        // Images come in index order, and the last one that has pixels wins. Its pixels must stay
        // valid until the outputs below are done.
        callbacks.inputImageNeeded(callbacks.user, handle, image);
        if (image->pixels != nullptr && image->width != 0 && image->height != 0)
            imagePixel = image->pixels;
    }
    for (uint32_t uid : wanted)
    {
        const auto output = std::find_if(engine.outputs.begin(), engine.outputs.end(),
                                         [uid](const OutputRecord& record) { return record.uid == uid; });
        // A UID the assembly does not contain is passed over without a callback, and Start still
        // succeeds.
        if (output == engine.outputs.end())
            continue;
        const TextureFormat format = EngineFormat(output->format);
        const int32_t fullChain = CalculateMipMapCount3D(output->width, output->height, 1);
        // A count of 0 asks for the full chain, and larger counts are cut to it. If the full chain
        // has 4 levels, then 0 gives 4, 2 gives 2 and 9 gives 4.
        const int32_t mips = output->mipmaps == 0 ? fullChain : std::min<int32_t>(output->mipmaps, fullChain);
        const uint32_t bytes = CalculateImageMipMapSize(output->width, output->height, format, mips);
        // The memory comes from the host's allocator and goes back to the host with
        // outputCompleted; it is not freed here. If the host returns null, this output is skipped
        // and gets no completion callback.
        auto* pixels = static_cast<uint8_t*>(callbacks.allocate(callbacks.user, bytes, 16));
        if (pixels == nullptr)
            continue;
        memset(pixels, 0, bytes);
        if (format == kTexFormatRGBA32)
        {
            // The cast wraps at 256: red 200 raised by 130 is 330, stored as 74. Tests that
            // compare colours must allow for that.
            uint8_t color[4] = {static_cast<uint8_t>(output->color[0] + raise), output->color[1], output->color[2],
                                output->color[3]};
            if (imagePixel != nullptr)
            {
                // The first two bytes of the image replace green and blue, which shows that its
                // pixels were really read.
                color[1] = imagePixel[0];
                color[2] = imagePixel[1];
            }
            // Fills the whole buffer, so all mip levels have the same colour. Compressed formats
            // keep the zeros from the memset.
            for (uint32_t i = 0; i + 4 <= bytes; i += 4)
                memcpy(pixels + i, color, 4);
        }
        // Carries the mipmap count as the assembly states it, so 0 stays 0 even though the buffer
        // holds the full chain.
        const substance::OutputTexture texture{
            pixels, output->width, output->height, output->format, 0, output->mipmaps, 0};
        {
            // Locked just for the counter and released before the completion callback, which may
            // call back into the kit.
            ScopedMutexLock lock(m_Mutex);
            ++m_ComputedOutputs;
        }
        callbacks.outputCompleted(callbacks.user, handle, uid, texture);
    }
    return substance::kOk;
}

// Start has finished its work by the time it returns, so there is nothing to wait for.
substance::Result FakeSubstanceKit::Flush(substance::Handle*)
{
    return substance::kOk;
}

substance::Result FakeSubstanceKit::SetHardwareResources(substance::Handle*,
                                                         const substance::HardwareResources& resources)
{
    ScopedMutexLock lock(m_Mutex);
    if (const substance::Result result = Check(Operation::kSetHardwareResources))
        return result;
    // Recorded for the test only; the settings do not influence what Start renders.
    m_Resources.push_back(resources);
    return substance::kOk;
}

substance::Result FakeSubstanceKit::ReleaseHandle(substance::Handle* handle)
{
    ScopedMutexLock lock(m_Mutex);
    delete reinterpret_cast<Engine*>(handle);
    --m_LiveHandles;
    return substance::kOk;
}

// Each getter returns a copy made under the lock, so a test can examine it while other threads go
// on using the kit.
#define FAKE_SUBSTANCE_GETTER(Type, Name, member)                                                                      \
    Type FakeSubstanceKit::Name() const                                                                                \
    {                                                                                                                  \
        ScopedMutexLock lock(m_Mutex);                                                                                 \
        return member;                                                                                                 \
    }
FAKE_SUBSTANCE_GETTER(int, GetAssemblyPushes, m_AssemblyPushes)
FAKE_SUBSTANCE_GETTER(int, GetLinks, m_Links)
FAKE_SUBSTANCE_GETTER(int, GetStarts, m_Starts)
FAKE_SUBSTANCE_GETTER(int, GetComputedOutputs, m_ComputedOutputs)
FAKE_SUBSTANCE_GETTER(int, GetLiveHandles, m_LiveHandles)
FAKE_SUBSTANCE_GETTER(int, GetLiveLinkerObjects, m_LiveLinkerObjects)
FAKE_SUBSTANCE_GETTER(std::vector<FakeSubstanceKit::PushedInput>, GetPushedInputs, m_PushedInputs)
FAKE_SUBSTANCE_GETTER(std::vector<FakeSubstanceKit::PushedOutputs>, GetPushedOutputs, m_PushedOutputs)
FAKE_SUBSTANCE_GETTER(std::vector<substance::HardwareResources>, GetHardwareResources, m_Resources)
FAKE_SUBSTANCE_GETTER(std::vector<uint32_t>, GetFixedInputs, m_FixedInputs)
FAKE_SUBSTANCE_GETTER(std::vector<substance::ShuffleRecord>, GetShuffles, m_Shuffles)
FAKE_SUBSTANCE_GETTER(std::vector<uint32_t>, GetShuffleFormats, m_ShuffleFormats)
#undef FAKE_SUBSTANCE_GETTER

void FakeSubstanceKit::ClearRecords()
{
    // Live object counts, call counts and planned failures are kept. Objects created earlier are
    // thus still balanced by their release, and a failure set up before the clearing still happens
    // at the same call.
    ScopedMutexLock lock(m_Mutex);
    m_PushedInputs.clear();
    m_PushedOutputs.clear();
    m_Resources.clear();
    m_FixedInputs.clear();
    m_Shuffles.clear();
    m_ShuffleFormats.clear();
    m_AssemblyPushes = 0;
    m_Links = 0;
    m_Starts = 0;
    m_ComputedOutputs = 0;
}
}
