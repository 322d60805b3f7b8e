// Display-list recording on the client device: the commands go into the recording context's
// growable stream, and the end of the recording turns them into a list.

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/CommandStreamBuffer.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GraphicsDevice/Threaded/ThreadedDisplayList.h"

#include <cstring>

// Redirects the client until EndRecording: context 1 and its stream take the commands, and
// m_Serialize is on even without a render thread.
bool GfxDeviceClient::BeginRecording()
{
    KS_ASSERT(m_RecordingDepth == 0 && "display list recordings do not nest");
    ++m_RecordingDepth;
    SetRecording(true);
    DisplayListContext& previous = *m_CurrentContext;
    DisplayListContext& recording = m_DisplayListContexts[1];
    // The recording starts with the stages active outside it, so IsShaderActive is right before
    // the first recorded shader change.
    memcpy(recording.m_ActiveShaders, previous.m_ActiveShaders, sizeof(recording.m_ActiveShaders));
    recording.m_HasShaderState = false;
    recording.m_UserStencilRef = 0;
    m_CurrentContext = &recording;
    m_CommandStream = recording.m_Stream;
    m_Serialize = true;
    return true;
}

bool GfxDeviceClient::EndRecording(GfxDisplayList** list, const ShaderPropertySheet& sheet)
{
    KS_ASSERT(m_RecordingDepth > 0);
    DisplayListContext& recording = *m_CurrentContext;
    // The end marker must be in the stream before its buffer and size are read for the list.
    GfxCommandWriter(*m_CommandStream).WriteCommand<kGfxCmd_EndDisplayList>();
    const bool invalid = recording.m_Invalid;
    auto* recorded = KS_NEW_ALIGNED(ThreadedDisplayList, MemoryLabel::GfxDevice, 16)(
        *this, m_CommandStream->GetBuffer(), m_CommandStream->GetCurrentSize(), recording);
    recording.Reset();

    --m_RecordingDepth;
    SetRecording(m_RecordingDepth > 0);
    // Without a render thread this returns to direct calls; a threaded client at ownership depth 0
    // keeps serializing.
    m_Serialize = m_RecordingDepth > 0 || (m_Threaded && m_OwnershipDepth == 0);
    m_CurrentContext = &m_DisplayListContexts[0];
    m_CommandStream = m_CurrentContext->m_Stream;

    // Recording executed nothing: the list runs once now.
    recorded->Call(sheet);
    // Even an invalid list has been played by now, so its commands took effect; it is only kept
    // from being played again.
    if (invalid)
    {
        recorded->Release(MemoryLabel::GfxDevice);
        recorded = nullptr;
    }
    if (list != nullptr)
        *list = recorded;
    else if (recorded != nullptr)
        recorded->Release(MemoryLabel::GfxDevice);
    return !invalid;
}

void GfxDeviceClient::KeepCalledList(ThreadedDisplayList& list)
{
    if (m_RecordingDepth > 0)
        m_CurrentContext->m_CalledLists.push_back(&list);
}

// The current context takes over the list's active stages, which IsShaderActive then reports.
void GfxDeviceClient::AdoptDisplayListShaders(const ThreadedDisplayList& list)
{
    memcpy(m_CurrentContext->m_ActiveShaders, list.GetActiveShaders(), sizeof(m_CurrentContext->m_ActiveShaders));
}
