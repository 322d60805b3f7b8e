/*
 * Keeps playable nodes connected and passes time, play state and script callbacks through the
 * tree. A connection is stored twice, as the source in the consumer's input and as the target in
 * the source's output; Connect writes the input half first. Port records come from a pool, so
 * growing or clearing them replaces m_Connections and makes references into the old record stale.
 * Each live node also sits on a global list, which unlinking scans because the two halves of a
 * connection can disagree. That list has no lock, so nodes must not be created and destroyed
 * concurrently.
 */
#include "Runtime/Animation/Playable.h"

#include "Runtime/Animation/Playables/PlayableScheduler.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"

namespace
{
constexpr ScriptingGCHandle kNoHandle = 0;

// Ports compare as unsigned, so a negative port is never in range.
bool IsPortBelow(int port, size_t count)
{
    return static_cast<size_t>(static_cast<uint32_t>(port)) < count;
}

bool IsNode(const Playable* playable)
{
    // The marker is the bare address 2, not an object, so this test has to come before any
    // dereference of a port's source or target.
    return playable != nullptr && playable != Playable::PlayerMarker();
}

// Whether the target is the node itself or feeds it, at any depth. Trees are acyclic, so the walk
// ends; a node reached on several paths is walked once.
bool FeedsOrIs(const Playable* target, const Playable* node)
{
    dynamic_array<const Playable*> pending(MemoryLabel::TempAlloc);
    dynamic_array<const Playable*> seen(MemoryLabel::TempAlloc);
    pending.push_back(node);
    while (!pending.empty())
    {
        const Playable* current = pending[pending.size() - 1];
        // Taking the last entry makes the walk depth first without recursion, so a deep tree does
        // not use up the call stack.
        pending.resize_uninitialized(pending.size() - 1);
        if (current == target)
            return true;
        bool walked = false;
        for (const Playable* earlier : seen)
            walked = walked || earlier == current;
        if (walked)
            continue;
        seen.push_back(current);
        for (size_t port = 0; port < current->GetInputCount(); ++port)
        {
            if (IsNode(current->GetInput(port)))
                pending.push_back(current->GetInput(port));
        }
    }
    return false;
}

const ScriptPlayableCallbacks* CallbacksOf(int16_t index)
{
    // Table entries count from 1, so both -1 and 0 mean no callbacks. A missing scheduler gives
    // null as well, and callers then skip the script call.
    if (index < 1)
        return nullptr;
    PlayableScheduler* scheduler = GetPlayableSchedulerIfExists();
    return scheduler != nullptr ? scheduler->GetScriptCallbacksAt(index) : nullptr;
}
}

Playable::Playable(ScriptingObjectPtr scriptObject)
    : m_PreviousLive(nullptr),
      m_NextLive(s_FirstLive),
      m_ScriptObject(scriptObject),
      m_PlayState(kPlayStatePlaying),
      m_Connections(GetPlayableConnectionsPool().Acquire(0)),
      m_ScriptCallbackIndex(-1),
      m_ScriptHandle(scriptObject != nullptr ? ScriptingGCHandleNew(scriptObject, GCHandleKind::kNormal) : kNoHandle),
      m_Version(1)
{
    // The old head needs its back link before s_FirstLive moves. Otherwise its destructor would
    // take it for the head and drop the newer nodes from the list.
    if (s_FirstLive != nullptr)
        s_FirstLive->m_PreviousLive = this;
    s_FirstLive = this;
    AddUnconnectedOutput();
    // Engine-made nodes stop here: their callback index stays -1 and the scheduler does not learn
    // of them.
    if (scriptObject == nullptr)
        return;
    PlayableScheduler& scheduler = GetPlayableScheduler();
    m_ScriptCallbackIndex = scheduler.GetScriptCallbacks(ScriptingObjectGetClass(scriptObject));
    scheduler.AddPlayable(this);
}

Playable::~Playable()
{
    ReleaseScriptHandle();
    // Asks only for an existing scheduler, so a node that outlives it leaves its record alone.
    if (PlayableScheduler* scheduler = GetPlayableSchedulerIfExists())
        scheduler->GetConnectionsPool().Release(m_Connections);
    if (m_PreviousLive != nullptr)
        m_PreviousLive->m_NextLive = m_NextLive;
    else
        s_FirstLive = m_NextLive;
    if (m_NextLive != nullptr)
        m_NextLive->m_PreviousLive = m_PreviousLive;
}

Playable* Playable::s_FirstLive = nullptr;

void Playable::AddUnconnectedOutput()
{
    m_Connections->outputs.push_back({0, nullptr});
}

void Playable::ReleaseScriptHandle()
{
    // Makes a second call harmless: Destroy releases the handle and the destructor then tries
    // again.
    if (m_ScriptHandle == kNoHandle)
        return;
    ScriptingGCHandleFree(m_ScriptHandle);
    m_ScriptHandle = kNoHandle;
}

void Playable::Destroy(Playable* playable)
{
    if (playable == nullptr)
        return;
    Unlink(playable);
    // Called before the delete so that a subclass override still runs; from the destructor the
    // call reaches only this class's version.
    playable->ReleaseScriptHandle();
    KS_DELETE(playable, MemoryLabel::Director);
}

void Playable::Unlink(Playable* playable)
{
    if (playable == nullptr)
        return;
    // Neighbours would otherwise keep a dangling pointer and hand it back to script code.
    for (size_t port = 0; port < playable->GetInputCount(); ++port)
        Disconnect(playable, static_cast<int>(port));
    playable->UnlinkFromConsumers();
}

void Playable::UnlinkFromConsumers()
{
    // Scans every live node rather than this node's outputs, since after ClearInputs those outputs
    // are gone while consumers still name it. The cost grows with all nodes in existence, not with
    // the size of this tree.
    for (Playable* node = s_FirstLive; node != nullptr; node = node->m_NextLive)
    {
        for (PlayableConnections::Input& input : node->m_Connections->inputs)
        {
            if (input.source == this)
                input.source = nullptr;
        }
        // Its outputs too, so that a consumer destroyed first leaves no target behind.
        for (PlayableConnections::Output& output : node->m_Connections->outputs)
        {
            if (output.target == this)
                output.target = nullptr;
        }
    }
}

void Playable::PrepareFrame(const DirectorFrameData& frameData)
{
    if (const ScriptPlayableCallbacks* callbacks = CallbacksOf(m_ScriptCallbackIndex))
        InvokePrepareFrame(callbacks->prepareFrame, m_ScriptObject, frameData);
}

void Playable::ProcessFrame(int32_t, const DirectorFrameData& frameData, GraphPlayer*)
{
    if (const ScriptPlayableCallbacks* callbacks = CallbacksOf(m_ScriptCallbackIndex))
        InvokeProcessFrame(callbacks->processFrame, m_ScriptObject, frameData);
}

void Playable::SetTime(double time)
{
    // Stored before the callback runs, so script code that reads the time there gets the new
    // value. The callback receives it narrowed to float, while the inputs get the full double.
    m_Time = time;
    if (const ScriptPlayableCallbacks* callbacks = CallbacksOf(m_ScriptCallbackIndex))
        InvokeOnSetTime(callbacks->onSetTime, m_ScriptObject, static_cast<float>(time));
    for (size_t port = 0; port < GetInputCount(); ++port)
    {
        if (IsNode(GetInput(port)))
            GetInput(port)->SetTime(time);
    }
}

void Playable::SetPlayState(int32_t state)
{
    m_PlayState = state;
    if (const ScriptPlayableCallbacks* callbacks = CallbacksOf(m_ScriptCallbackIndex))
        InvokeOnSetPlayState(callbacks->onSetPlayState, m_ScriptObject, state);
    // The node's own callback comes before those of its inputs. No visited set is kept, so a
    // source reachable by two paths gets the call twice.
    for (size_t port = 0; port < GetInputCount(); ++port)
    {
        if (IsNode(GetInput(port)))
            GetInput(port)->SetPlayState(state);
    }
}

void Playable::ForwardToInputs(void* first, void* second)
{
    for (size_t port = 0; port < GetInputCount(); ++port)
    {
        if (IsNode(GetInput(port)))
            GetInput(port)->ForwardToInputs(first, second);
    }
}

bool Playable::SetInput(Playable* source, int port)
{
    ++m_Version;
    if (port == -1)
    {
        // Grows one slot early, so the push never fills the record: at capacity 8, a sixth or
        // seventh input fits, but with 7 present 7 + 1 >= 8 moves to a larger record first.
        if (GetInputCount() + 1 >= m_Connections->inputs.capacity())
            m_Connections = GetPlayableConnectionsPool().Grow(m_Connections);
        m_Connections->inputs.push_back({1.0f, source});
        return true;
    }
    if (!IsPortBelow(port, GetInputCount()))
        return false;
    PlayableConnections::Input& input = m_Connections->inputs[port];
    // An input that holds the player marker is not rebound; the call fails and leaves it as it
    // was.
    if (input.source == PlayerMarker())
        return false;
    input.source = source;
    return true;
}

bool Playable::SetOutput(Playable* target, int port)
{
    ++m_Version;
    if (port == -1)
        port = 0;
    if (!IsPortBelow(port, GetOutputCount()))
    {
        ErrorString("attempting to explicitely set an output connection to a non-existing port");
        return false;
    }
    PlayableConnections::Output& output = m_Connections->outputs[port];
    // Null and the player marker both count as free, so a player binding can be replaced, but a
    // real node has to be disconnected first, even when it is the same target.
    if (IsNode(output.target))
    {
        ErrorStringF("Cannot connect output %d, it is already connected, the tree topology will be invalid. Disconnect "
                     "it first",
                     port);
        return false;
    }
    output.target = target;
    return true;
}

bool Playable::Connect(Playable* source, Playable* target, int sourceOutputPort, int targetInputPort)
{
    // Tested before either half is written, because nothing is undone later. If A feeds B,
    // connecting B into A walks from B to its input A, finds the target and refuses.
    if (IsNode(target) && IsNode(source) && FeedsOrIs(target, source))
    {
        ErrorString("Cannot connect a playable to an input of itself or of a playable it feeds: the tree would loop");
        return false;
    }
    // A null or marker target has no input to write, so only the source's output changes; a null
    // source likewise leaves only the input half.
    if (IsNode(target) && !target->SetInput(source, targetInputPort))
        return false;
    return source == nullptr || source->SetOutput(target, sourceOutputPort);
}

void Playable::Disconnect(Playable* playable, int inputPort)
{
    if (playable == nullptr)
        return;
    if (!IsPortBelow(inputPort, playable->GetInputCount()))
    {
        ErrorStringF("Attempt to disconnect invalid input (%d)", inputPort);
        return;
    }
    PlayableConnections::Input& input = playable->m_Connections->inputs[inputPort];
    // The source may have no outputs after ClearInputs, so the count is checked before output 0 is
    // touched.
    if (IsNode(input.source) && input.source->GetOutputCount() != 0)
        input.source->m_Connections->outputs[0].target = nullptr;
    input.source = nullptr;
}

void Playable::ClearInputs(Playable* playable)
{
    if (playable == nullptr)
        return;
    // Disconnect empties entries without removing them, so the count stays fixed during the loop.
    // It must finish before the record is released, as it reads the sources from there.
    for (size_t port = 0; port < playable->GetInputCount(); ++port)
        Disconnect(playable, static_cast<int>(port));
    // A fresh record: no outputs either, though consumers keep this node as their source.
    PlayableConnectionsPool& pool = GetPlayableConnectionsPool();
    pool.Release(playable->m_Connections);
    playable->m_Connections = pool.Acquire(0);
}

void Playable::SetInputWeight(Playable* playable, int port, float weight)
{
    // A NaN weight fails the comparison and is ignored like a negative one. The node itself must
    // not be null here, unlike in Disconnect.
    if (weight >= 0.0f && IsPortBelow(port, playable->GetInputCount()))
        playable->m_Connections->inputs[port].weight = weight;
}

float Playable::GetInputWeight(const Playable* playable, int port)
{
    // Because SetInputWeight rejects negatives, -1 cannot be mistaken for a weight it stored.
    return IsPortBelow(port, playable->GetInputCount()) ? playable->m_Connections->inputs[port].weight : -1.0f;
}

ScriptingObjectPtr Playable::GetScriptObject(const Playable* playable)
{
    // IsNode comes first, since reading the release flag through null or the marker would be
    // invalid. A node marked for release hides its twin from this point, even while the node still
    // exists.
    if (!IsNode(playable) || playable->IsReleaseRequested())
        return nullptr;
    return playable->m_ScriptObject;
}
