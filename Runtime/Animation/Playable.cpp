#include "Runtime/Animation/Playable.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"

namespace
{
constexpr ScriptingGCHandle kNoHandle = 0;

// Ports compare as unsigned, so a negative port is never in range.
bool IsPortBelow(int port, size_t count)
{
    return static_cast<size_t>(static_cast<uint32_t>(port)) < count;
}
}

Playable::Playable(ScriptingObjectPtr scriptObject)
    : m_PreviousLive(nullptr),
      m_NextLive(s_FirstLive),
      m_ScriptObject(scriptObject),
      m_PlayState(kPlayStatePlaying),
      m_ScriptHandle(scriptObject != nullptr ? ScriptingGCHandleNew(scriptObject, GCHandleKind::kNormal) : kNoHandle),
      m_Version(1)
{
    if (s_FirstLive != nullptr)
        s_FirstLive->m_PreviousLive = this;
    s_FirstLive = this;
    AddUnconnectedOutput();
}

Playable::~Playable()
{
    ReleaseScriptHandle();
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
    m_Connections.outputs.push_back({0, nullptr});
}

void Playable::ReleaseScriptHandle()
{
    if (m_ScriptHandle == kNoHandle)
        return;
    ScriptingGCHandleFree(m_ScriptHandle);
    m_ScriptHandle = kNoHandle;
}

void Playable::Destroy(Playable* playable)
{
    if (playable == nullptr)
        return;
    // Neighbours would otherwise keep a dangling pointer and hand it back to script code.
    for (size_t port = 0; port < playable->GetInputCount(); ++port)
        Disconnect(playable, static_cast<int>(port));
    playable->UnlinkFromConsumers();
    playable->ReleaseScriptHandle();
    KS_DELETE(playable, MemoryLabel::Director);
}

void Playable::UnlinkFromConsumers()
{
    for (Playable* node = s_FirstLive; node != nullptr; node = node->m_NextLive)
    {
        for (PlayableConnections::Input& input : node->m_Connections.inputs)
        {
            if (input.source == this)
                input.source = nullptr;
        }
    }
}

void Playable::SetTime(double time)
{
    for (const PlayableConnections::Input& input : m_Connections.inputs)
    {
        if (input.source != nullptr)
            input.source->SetTime(time);
    }
}

void Playable::SetPlayState(int32_t state)
{
    m_PlayState = state;
    for (const PlayableConnections::Input& input : m_Connections.inputs)
    {
        if (input.source != nullptr)
            input.source->SetPlayState(state);
    }
}

bool Playable::SetInput(Playable* source, int port)
{
    ++m_Version;
    if (port == -1)
    {
        m_Connections.inputs.push_back({1.0f, source});
        return true;
    }
    if (!IsPortBelow(port, GetInputCount()))
        return false;
    m_Connections.inputs[port].source = source;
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
    PlayableConnections::Output& output = m_Connections.outputs[port];
    if (output.target != nullptr)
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
    if (target != nullptr && !target->SetInput(source, targetInputPort))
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
    PlayableConnections::Input& input = playable->m_Connections.inputs[inputPort];
    if (input.source != nullptr && input.source->GetOutputCount() != 0)
        input.source->m_Connections.outputs[0].target = nullptr;
    input.source = nullptr;
}

void Playable::ClearInputs(Playable* playable)
{
    if (playable == nullptr)
        return;
    for (size_t port = 0; port < playable->GetInputCount(); ++port)
        Disconnect(playable, static_cast<int>(port));
    // A fresh record: no outputs either, though consumers keep this node as their source.
    playable->m_Connections.inputs.clear();
    playable->m_Connections.outputs.clear();
}

void Playable::SetInputWeight(Playable* playable, int port, float weight)
{
    if (weight >= 0.0f && IsPortBelow(port, playable->GetInputCount()))
        playable->m_Connections.inputs[port].weight = weight;
}

float Playable::GetInputWeight(const Playable* playable, int port)
{
    return IsPortBelow(port, playable->GetInputCount()) ? playable->m_Connections.inputs[port].weight : -1.0f;
}

ScriptingObjectPtr Playable::GetScriptObject(const Playable* playable)
{
    return playable != nullptr ? playable->m_ScriptObject : nullptr;
}
