#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/CoreServices/Threads/ThreadSharedObject.h"

#include <cstdint>

struct GlobalShaderState;

// The command kinds of a buffer's stream.
enum RenderCommandType : int32_t
{
    kRenderCommandSetGlobalFloat = 10,
    kRenderCommandSetGlobalVector = 11,
    kRenderCommandSetGlobalMatrix = 12,
    kRenderCommandPluginCallback = 15,
    kRenderCommandTypeCount = 16,
};

// A function a plug-in registered to run at a point of rendering, given its event ID.
typedef void RenderingPluginCallback(int32_t eventID);

// A recorded list of rendering commands kept as one flat byte stream, replayed against the device
// whenever rendering reaches the event it is attached to.
class RenderingCommandBuffer : public ThreadSharedObject
{
public:
    explicit RenderingCommandBuffer(const char* name);
    RenderingCommandBuffer(const RenderingCommandBuffer& source);

    // Appends one record: the kind at a 4-byte boundary, then its parameters.
    void AppendSetGlobalFloat(int32_t nameID, float value);
    void AppendSetGlobalVector(int32_t nameID, const float value[4]);
    void AppendSetGlobalMatrix(int32_t nameID, const float value[16]);
    void AppendPluginCallback(RenderingPluginCallback* callback, int32_t eventID);

    // Replays the stream with the pass context's global values. A kind this build cannot run is
    // logged with the one before it and ends the replay.
    void Execute(GlobalShaderState& passContext);

    const dynamic_array<uint8_t>& GetStream() const { return m_Stream; }
    const CoreString& GetName() const { return m_Name; }

private:
    void AppendKind(RenderCommandType kind, size_t parameterAlignment);
    void AppendBytes(const void* data, size_t size);
    void PadTo(size_t alignment);

    dynamic_array<uint8_t> m_Stream;
    CoreString m_Name;
};
