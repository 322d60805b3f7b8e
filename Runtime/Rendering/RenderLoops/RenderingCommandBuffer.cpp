#include "Runtime/Rendering/RenderLoops/RenderingCommandBuffer.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Vector4.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalShaderState.h"

#include <cstring>

namespace
{
size_t AlignUp(size_t value, size_t alignment)
{
    return (value + alignment - 1) & ~(alignment - 1);
}

// Reads parameters from the stream; false when the record runs past its end.
class StreamReader
{
public:
    StreamReader(const dynamic_array<uint8_t>& stream, size_t& position) : m_Stream(stream), m_Position(position) {}

    bool Read(void* out, size_t size, size_t alignment = 4)
    {
        const size_t at = AlignUp(m_Position, alignment);
        if (at > m_Stream.size() || m_Stream.size() - at < size)
            return false;
        std::memcpy(out, m_Stream.data() + at, size);
        m_Position = at + size;
        return true;
    }

private:
    const dynamic_array<uint8_t>& m_Stream;
    size_t& m_Position;
};
}

RenderingCommandBuffer::RenderingCommandBuffer(const char* name) : m_Stream(MemoryLabel::Renderer), m_Name(name) {}

RenderingCommandBuffer::RenderingCommandBuffer(const RenderingCommandBuffer& source)
    : ThreadSharedObject(),
      m_Stream(source.m_Stream),
      m_Name(source.m_Name)
{
}

void RenderingCommandBuffer::AppendKind(RenderCommandType kind, size_t parameterAlignment)
{
    PadTo(4);
    AppendBytes(&kind, sizeof(kind));
    PadTo(parameterAlignment);
}

void RenderingCommandBuffer::PadTo(size_t alignment)
{
    while (m_Stream.size() % alignment != 0)
        m_Stream.push_back(0);
}

void RenderingCommandBuffer::AppendBytes(const void* data, size_t size)
{
    const size_t at = m_Stream.size();
    m_Stream.resize_uninitialized(at + size);
    std::memcpy(m_Stream.data() + at, data, size);
}

void RenderingCommandBuffer::AppendSetGlobalFloat(int32_t nameID, float value)
{
    AppendKind(kRenderCommandSetGlobalFloat, 4);
    AppendBytes(&nameID, sizeof(nameID));
    AppendBytes(&value, sizeof(value));
}

void RenderingCommandBuffer::AppendSetGlobalVector(int32_t nameID, const float value[4])
{
    AppendKind(kRenderCommandSetGlobalVector, 4);
    AppendBytes(&nameID, sizeof(nameID));
    AppendBytes(value, 4 * sizeof(float));
}

void RenderingCommandBuffer::AppendSetGlobalMatrix(int32_t nameID, const float value[16])
{
    AppendKind(kRenderCommandSetGlobalMatrix, 4);
    AppendBytes(&nameID, sizeof(nameID));
    AppendBytes(value, 16 * sizeof(float));
}

void RenderingCommandBuffer::AppendPluginCallback(RenderingPluginCallback* callback, int32_t eventID)
{
    AppendKind(kRenderCommandPluginCallback, 8);
    AppendBytes(&callback, sizeof(callback));
    const int32_t padding = 0;
    AppendBytes(&eventID, sizeof(eventID));
    AppendBytes(&padding, sizeof(padding));
}

void RenderingCommandBuffer::Execute(GlobalShaderState& passContext)
{
    if (m_Stream.empty())
        return;
    const uint8_t savedStencil = passContext.applyStencil;
    passContext.applyStencil = 1;
    int32_t previous = kRenderCommandTypeCount;
    size_t position = 0;
    StreamReader reader(m_Stream, position);
    while (position < m_Stream.size())
    {
        int32_t kind = 0;
        if (!reader.Read(&kind, sizeof(kind)))
            break;
        bool complete = false;
        int32_t nameID = 0;
        switch (kind)
        {
        case kRenderCommandSetGlobalFloat:
        {
            float value = 0.0f;
            complete = reader.Read(&nameID, 4) && reader.Read(&value, 4);
            if (complete)
                passContext.properties.SetFloat(FastPropertyName(nameID), value);
            break;
        }
        case kRenderCommandSetGlobalVector:
        {
            Vector4f value;
            complete = reader.Read(&nameID, 4) && reader.Read(&value, sizeof(value));
            if (complete)
                passContext.properties.SetVector(FastPropertyName(nameID), value, 0);
            break;
        }
        case kRenderCommandSetGlobalMatrix:
        {
            Matrix4x4f value;
            complete = reader.Read(&nameID, 4) && reader.Read(value.m_Data, sizeof(value.m_Data));
            if (complete)
                passContext.properties.SetMatrix(FastPropertyName(nameID), value);
            break;
        }
        case kRenderCommandPluginCallback:
        {
            RenderingPluginCallback* callback = nullptr;
            int32_t eventID = 0;
            int32_t padding = 0;
            complete =
                reader.Read(&callback, sizeof(callback), 8) && reader.Read(&eventID, 4) && reader.Read(&padding, 4);
            if (complete && callback != nullptr)
                callback(eventID);
            break;
        }
        default:
            ErrorStringF("Unknown RenderingCommandBuffer command: %d (previous command: %d) in %s", kind, previous,
                         m_Name.c_str());
            break;
        }
        if (!complete)
            break;
        previous = kind;
    }
    passContext.applyStencil = savedStencil;
}
