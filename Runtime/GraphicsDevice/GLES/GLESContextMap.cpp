/*
 * Keeps one record for each native GL context, because framebuffer and vertex array objects cannot
 * be shared between contexts. MakeCurrent finds or creates the record, and the getters then answer
 * for that record, so it has to run before them. The map owns the records and their framebuffers,
 * but only borrows the layer and the device.
 */
#include "Runtime/GraphicsDevice/GLES/GLESContextMap.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GLES/FramebufferGLES.h"
#include "Runtime/GraphicsDevice/GLES/GLCallLayer.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

GLESContextMap::GLESContextMap(FramebufferDeviceGLES& device) : m_Device(device) {}

GLESContextMap::~GLESContextMap()
{
    for (auto& entry : m_Records)
    {
        GLESContextRecord* record = entry.second;
        // Only the current context's vertex array can be deleted; the others die with their
        // contexts.
        if (record == m_Current && record->vertexArray != 0 && m_Layer != nullptr)
            m_Layer->DeleteVertexArray(record->vertexArray);
        KS_DELETE(record->framebuffer, MemoryLabel::GfxDevice);
        KS_DELETE(record, MemoryLabel::GfxDevice);
    }
}

GLESContextRecord& GLESContextMap::MakeCurrent(GLCallLayer& layer, void* nativeContext)
{
    m_Layer = &layer;
    // Handle 1 is swapped for the first context's real handle before the search, so that context
    // does not get a second record.
    if (reinterpret_cast<uintptr_t>(nativeContext) == kMainContextHandle && m_Main != nullptr)
        nativeContext = m_MainHandle;
    // The null test matters after OnContextLost, when a null handle would otherwise match
    // m_CurrentHandle and leave no record.
    if (nativeContext != m_CurrentHandle || m_Current == nullptr)
    {
        auto found = m_Records.find(nativeContext);
        if (found == m_Records.end())
        {
            GLESContextRecord* record = KS_NEW(GLESContextRecord, MemoryLabel::GfxDevice)();
            record->framebuffer = KS_NEW(FramebufferGLES, MemoryLabel::GfxDevice)(layer, *this, m_Device);
            record->vertexArray = GetGraphicsCaps().gles.hasVertexArrayObjects ? layer.GenVertexArray() : 0;
            found = m_Records.emplace(nativeContext, record).first;
            if (m_Main == nullptr)
            {
                m_Main = record;
                m_MainHandle = nativeContext;
            }
        }
        m_CurrentHandle = nativeContext;
        m_Current = found->second;
    }
    GLContextDefaults defaults{m_Current->framebuffer->GetBackBufferFramebuffer(), m_Current->vertexArray};
    layer.ResetState(defaults);
    // ResetState may replace the vertex array in the defaults, so the name is read back.
    m_Current->vertexArray = defaults.vertexArray;
    return *m_Current;
}

FramebufferGLES& GLESContextMap::GetCurrentFramebuffer()
{
    KS_ASSERT(m_Current != nullptr);
    return *m_Current->framebuffer;
}

uint32_t GLESContextMap::GetDefaultFramebuffer()
{
    return GetCurrentFramebuffer().GetBackBufferFramebuffer();
}

uint32_t GLESContextMap::GetDefaultVertexArray()
{
    KS_ASSERT(m_Current != nullptr);
    // A name that the context no longer knows is replaced here by a new one.
    if (GetGraphicsCaps().gles.hasVertexArrayObjects && m_Layer != nullptr &&
        !m_Layer->IsVertexArray(m_Current->vertexArray))
        m_Current->vertexArray = m_Layer->GenVertexArray();
    return m_Current->vertexArray;
}

void GLESContextMap::OnContextLost()
{
    // The records stay in the map, so a later MakeCurrent with the same handle reuses them.
    for (auto& entry : m_Records)
        entry.second->framebuffer->Release();
    m_CurrentHandle = nullptr;
    m_Current = nullptr;
}

void GLESContextMap::NotifySurfaceDestroyed(const RenderSurfaceGLES* surface)
{
    for (auto& entry : m_Records)
    {
        if (entry.second != m_Current)
            entry.second->framebuffer->ForgetSurface(surface);
    }
}
