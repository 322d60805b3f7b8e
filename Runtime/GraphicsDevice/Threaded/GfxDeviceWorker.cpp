/*
 * Runs the commands of a byte stream against the real graphics device, on a render thread of its
 * own or, without one, on the calling thread. StartGfxWorker creates the device, Start registers
 * it and launches the thread, and RunUntilQuit then feeds RunCommand from m_CurrentStream until
 * m_Quit is set. RunCommand reads an id and offers it to one Execute group after another. Display
 * lists work as a stack: PushDisplayList points m_CurrentStream at the list's bytes and
 * EndDisplayList points it back. Waiting callers learn of progress through the semaphores and the
 * fence counter.
 */
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceWorker.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/CommandStreamBuffer.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GraphicsDevice/Threaded/ThreadedDisplayList.h"

#include <new>

namespace
{
std::atomic<int32_t> g_LastGfxCommand{0};
}

int32_t GetLastGfxCommand()
{
    return g_LastGfxCommand.load(std::memory_order_relaxed);
}

GfxDeviceWorker::GfxDeviceWorker(int32_t maxDepth, CommandStreamBuffer* mainStream)
    : m_TempBuffer(MemoryLabel::DynamicArray),
      m_CurrentStream(mainStream),
      m_MainStream(mainStream),
      m_MaxDepth(maxDepth)
{
    m_FrameStats.ResetFrameCounters();
    // The slots are raw aligned storage filled by placement new, so the destructor has to destroy
    // each stream by hand before it frees the block.
    m_PlaybackStreams = static_cast<CommandStreamBuffer*>(
        KS_MALLOC_ALIGNED(sizeof(CommandStreamBuffer) * static_cast<size_t>(maxDepth), 64, MemoryLabel::GfxThread));
    for (int32_t level = 0; level < maxDepth; ++level)
        new (&m_PlaybackStreams[level]) CommandStreamBuffer();
    m_PlayingLists = static_cast<ThreadedDisplayList**>(
        KS_MALLOC(sizeof(ThreadedDisplayList*) * static_cast<size_t>(maxDepth), MemoryLabel::GfxThread));
    for (int32_t level = 0; level < maxDepth; ++level)
        m_PlayingLists[level] = nullptr;
}

GfxDeviceWorker::~GfxDeviceWorker()
{
    if (m_Thread != nullptr)
    {
        // The join comes before any teardown, because the thread uses the device, the lists and
        // the streams until its loop sees m_Quit.
        m_Thread->WaitForExit();
        KS_DELETE(m_Thread, MemoryLabel::GfxThread);
    }
    if (m_Device != nullptr && GetRealGfxDevice() == m_Device)
        DestroyRealGfxDevice();
    else if (m_Device != nullptr)
        KS_DELETE(m_Device, MemoryLabel::GfxDevice);
    // Lists still playing when the worker goes (a stream cut short) give their references back.
    for (int32_t level = 0; level < m_MaxDepth; ++level)
        if (m_PlayingLists[level] != nullptr)
            m_PlayingLists[level]->Release(MemoryLabel::GfxDevice);
    for (int32_t level = 0; level < m_MaxDepth; ++level)
        m_PlaybackStreams[level].~CommandStreamBuffer();
    KS_FREE(m_PlaybackStreams, MemoryLabel::GfxThread);
    KS_FREE(m_PlayingLists, MemoryLabel::GfxThread);
}

void GfxDeviceWorker::ReportUnhandledCommand(int32_t lastCommand, uint32_t command, CommandStreamBuffer&)
{
    ErrorStringF("Gfx command not handled: %d (Last command: %d)", static_cast<int32_t>(command), lastCommand);
}

GfxDevice* GfxDeviceWorker::Start(GfxDevice* device, bool threaded)
{
    m_Device = device;
    SetRealGfxDevice(device);
    if (!threaded)
        return device;
    m_Thread = KS_NEW(Thread, MemoryLabel::GfxThread)();
    m_Thread->SetName("KestrumGfxDeviceWorker");
    // The render thread takes the device over as its first step.
    device->ReleaseThreadOwnership();
    m_Thread->Run(&GfxDeviceWorker::RunGfxDeviceWorker, this, 0, GetThreadProcessor());
    m_Thread->SetPriority(GetThreadPriority());
    return device;
}

GfxDevice* StartGfxWorker(GfxDeviceWorker* worker, int32_t renderer, bool threaded, bool)
{
    GfxDevice* device = CreateRealGfxDevice(renderer);
    if (device == nullptr)
        return nullptr;
    return worker->Start(device, threaded);
}

void* GfxDeviceWorker::RunGfxDeviceWorker(void* argument)
{
    GfxDeviceWorker& worker = *static_cast<GfxDeviceWorker*>(argument);
    worker.m_Device->AcquireThreadOwnership();
    SetRealGfxDeviceThreadOwnership();
    worker.RunUntilQuit();
    return nullptr;
}

// m_CurrentStream is looked up again for each command, since the command just run may have started
// or ended a display list.
void GfxDeviceWorker::RunUntilQuit()
{
    while (!m_Quit)
        RunCommand(*m_CurrentStream);
}

// An id that no group accepts is reported like one that IsGfxCommandHandled refuses. The last id
// is stored after execution, so a report made meanwhile still names the command before this one.
// If the id cannot be read, a playing list is ended; on the main stream the worker quits.
void GfxDeviceWorker::RunCommand(CommandStreamBuffer& stream)
{
    GfxCommandReader reader(stream);
    const uint32_t id = reader.ReadU32();
    if (reader.Failed())
    {
        // A list whose bytes end early: leave it rather than read past it again.
        if (m_PlaybackDepth > 0)
            EndDisplayList();
        else
            m_Quit = true;
        return;
    }
    if (!IsGfxCommandHandled(id))
        ReportUnhandledCommand(GetLastGfxCommand(), id, stream);
    else if (!ExecuteStateCommand(id, reader) && !ExecuteResourceCommand(id, reader) &&
             !ExecuteSurfaceCommand(id, reader) && !ExecuteFrameCommand(id, reader) &&
             !ExecuteComputeCommand(id, reader) && !ExecuteStreamCommand(id, reader))
        ReportUnhandledCommand(GetLastGfxCommand(), id, stream);
    g_LastGfxCommand.store(static_cast<int32_t>(id), std::memory_order_relaxed);
}

// Null is returned for a size of zero as well as for a failure, so callers cannot tell the two
// apart by the pointer alone. Data assembled in m_TempBuffer stays valid until that buffer is next
// resized or freed.
const void* GfxDeviceWorker::ReadBufferData(GfxCommandReader& reader, uint64_t size, bool byPointer)
{
    if (byPointer)
    {
        const void* data = reader.ReadPointer<const void>();
        reader.Release();
        return data;
    }
    CommandStreamBuffer& stream = reader.GetStream();
    // Inside a list the whole block lies in the list's own memory, so even data above half the
    // ring size is read in place there.
    if (size <= stream.GetHalfBufferSize() || m_PlaybackDepth >= 1)
    {
        reader.Release();
        if (size == 0)
            return nullptr;
        // The limit is tested on the full 64-bit size, because the cast below keeps the low 32
        // bits: 4294967312 would turn into 16.
        KS_ERROR_RETURN_IF(size > CommandStreamBuffer::kMaxSize, nullptr,
                           "Command data of %llu bytes is larger than a command stream can carry",
                           static_cast<unsigned long long>(size));
        return reader.ReadInPlace(static_cast<uint32_t>(size));
    }
    KS_ERROR_RETURN_IF(size > CommandStreamBuffer::kMaxSize, nullptr,
                       "Command data of %llu bytes is larger than a command stream can carry",
                       static_cast<unsigned long long>(size));
    reader.Release();
    m_TempBuffer.resize_uninitialized(static_cast<size_t>(size));
    if (!reader.ReadStreamedData(m_TempBuffer.data(), size))
        return nullptr;
    return m_TempBuffer.data();
}

void GfxDeviceWorker::FreeTempBuffer()
{
    m_TempBuffer.clear();
    m_TempBuffer.shrink_to_fit();
}

// Stands in for the render thread: it runs everything written up to the moment of the call. With a
// thread it does nothing.
void GfxDeviceWorker::RunWrittenCommandsIfUnthreaded()
{
    if (m_Thread != nullptr || m_MainStream == nullptr)
        return;
    // The writer is this thread: everything it wrote is readable now.
    m_MainStream->SubmitWrites();
    const uint32_t written = m_MainStream->GetWriteWrapBase() + m_MainStream->GetWritePosition();
    // Base plus position gives a running total, so the two ends can be compared across a wrap:
    // base 4096 and position 64 make 4160. The depth test keeps the loop going when a list call
    // was the last thing written and its commands are still to be run.
    while (!m_Quit &&
           (m_PlaybackDepth > 0 || m_MainStream->GetReadWrapBase() + m_MainStream->GetReadPosition() != written))
        RunCommand(*m_CurrentStream);
}

void GfxDeviceWorker::WaitForSignal()
{
    // Without a thread the signal has to be given before the wait, as nobody else could give it
    // afterwards.
    RunWrittenCommandsIfUnthreaded();
    m_ReplySemaphore.WaitForSignal();
}

void GfxDeviceWorker::WaitForEvent(int index)
{
    RunWrittenCommandsIfUnthreaded();
    // The index is used unchecked and must lie between 0 and kEventCount - 1.
    m_EventSemaphores[index].WaitForSignal();
}

void GfxDeviceWorker::WaitOnCPUFence(uint32_t fence)
{
    RunWrittenCommandsIfUnthreaded();
    // The signed difference keeps the order right when the counter wraps: for fence 2 with
    // 4294967295 completed it is 3, so the wait goes on. For fence 5 with 5 completed it is 0 and
    // the call returns. The test is repeated after each wake, as the event may belong to an
    // earlier fence.
    while (static_cast<int32_t>(fence - static_cast<uint32_t>(GetCompletedFences())) > 0)
        m_EventSemaphores[kFenceEvent].WaitForSignal();
}

void GfxDeviceWorker::GetLastFrameStats(GfxDeviceStats& out)
{
    ScopedMutexLock lock(m_StatsMutex);
    out = m_FrameStats;
}

// Reads the whole record before judging it, so a call skipped for its depth leaves the stream at
// the next command. On every path past the null test one reference is dropped, either here or by
// EndDisplayList.
void GfxDeviceWorker::CallDisplayList(GfxCommandReader& reader)
{
    ThreadedDisplayList* list = reader.ReadPointer<ThreadedDisplayList>();
    if (list == nullptr)
    {
        ErrorStringF("A display list call names no list");
        return;
    }
    const uint8_t* groups[kDisplayListPatchKindCount] = {};
    for (int kind = 0; kind < kDisplayListPatchKindCount; ++kind)
    {
        // Patch values follow the pointer kind by kind, and a kind without patches takes no bytes
        // and keeps a null group. With 3 patches of a 16-byte kind, 48 bytes are read.
        const size_t count = list->GetPatches(kind).size();
        if (count != 0)
            groups[kind] = static_cast<const uint8_t*>(
                reader.ReadInPlace(static_cast<uint32_t>(count * GetDisplayListPatchValueSize(kind))));
    }
    // A call recorded inside a list carries the reference its recording took, once for all the
    // plays of that list: each play takes a reference of its own for its end command to drop.
    if (m_PlaybackDepth > 0)
        list->AddRef();
    if (reader.Failed())
    {
        list->Release(MemoryLabel::GfxDevice);
        return;
    }
    if (m_PlaybackDepth >= m_MaxDepth)
    {
        ErrorStringF("Display lists nest deeper than %d levels; the call is skipped", m_MaxDepth);
        list->Release(MemoryLabel::GfxDevice);
        return;
    }
    list->ApplyPatches(groups);
    PushDisplayList(list);
}

// The caller must have checked that m_PlaybackDepth is below m_MaxDepth, as the depth is the index
// of the slot filled here. The slot takes over one reference to the list.
void GfxDeviceWorker::PushDisplayList(ThreadedDisplayList* list)
{
    m_PlayingLists[m_PlaybackDepth] = list;
    CommandStreamBuffer& playback = m_PlaybackStreams[m_PlaybackDepth];
    playback.CreateReadOnly(list->GetData(), list->GetSize());
    m_CurrentStream = &playback;
    ++m_PlaybackDepth;
}

void GfxDeviceWorker::EndDisplayList()
{
    if (m_PlaybackDepth == 0)
    {
        ErrorStringF("A display list ends where none is playing");
        return;
    }
    // The depth drops first, so it names the slot being left: from depth 2, slot 1 is closed and
    // slot 0 becomes current; from depth 1 the main stream does. The list is released last, after
    // the stream reading its bytes is gone.
    --m_PlaybackDepth;
    ThreadedDisplayList* list = m_PlayingLists[m_PlaybackDepth];
    m_PlayingLists[m_PlaybackDepth] = nullptr;
    m_PlaybackStreams[m_PlaybackDepth].Destroy();
    m_CurrentStream = m_PlaybackDepth > 0 ? &m_PlaybackStreams[m_PlaybackDepth - 1] : m_MainStream;
    list->Release(MemoryLabel::GfxDevice);
}

void GfxDeviceWorker::CallImmediate(ThreadedDisplayList* list)
{
    if (m_PlaybackDepth >= m_MaxDepth)
    {
        ErrorStringF("Display lists nest deeper than %d levels; the call is skipped", m_MaxDepth);
        return;
    }
    // This reference belongs to the play and is dropped by EndDisplayList, so the caller keeps its
    // own.
    list->AddRef();
    const int32_t depth = m_PlaybackDepth;
    PushDisplayList(list);
    // Lists called from this one are played too. Entered at depth 1, the loop runs through depths
    // 2 and above and stops when the depth is 1 again.
    while (m_PlaybackDepth > depth && !m_Quit)
        RunCommand(*m_CurrentStream);
}

bool GfxDeviceWorker::ExecuteStreamCommand(uint32_t id, GfxCommandReader& reader)
{
    switch (id)
    {
    case kGfxCmd_CallDisplayList: CallDisplayList(reader); return true;
    case kGfxCmd_EndDisplayList: EndDisplayList(); return true;
    case kGfxCmd_SwitchStream:
        // No part of this engine registers secondary streams: a stream switch finds none.
        if (CommandStreamBuffer* stream = reader.ReadPointer<CommandStreamBuffer>())
            m_CurrentStream = stream;
        return true;
    case kGfxCmd_RetireStream:
        // The pointer is read just to move past it; the worker goes back to the main stream
        // whatever it names.
        reader.ReadPointer<CommandStreamBuffer>();
        m_CurrentStream = m_MainStream;
        return true;
    case kGfxCmd_Quit:
        reader.Release();
        // The flag is set before the reply, so the caller woken by it finds HasQuit true.
        m_Quit = true;
        m_ReplySemaphore.Signal();
        return true;
    default: return false;
    }
}
