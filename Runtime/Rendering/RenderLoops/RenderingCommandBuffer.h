#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/CoreServices/Threads/ThreadSharedObject.h"

#include <cstdint>

class RenderTexture;
class ShaderPropertySheet;
struct ColorRGBAf;
struct GlobalShaderState;
struct Matrix4x4f;

// The command kinds of a buffer's stream.
enum RenderCommandType : int32_t
{
    kRenderCommandDrawRenderer = 0,
    kRenderCommandDrawMesh = 1,
    kRenderCommandDrawProcedural = 2,
    kRenderCommandDrawProceduralIndirect = 3,
    kRenderCommandSetRenderTarget = 4,
    kRenderCommandSetMultipleRenderTargets = 5,
    kRenderCommandBlit = 6,
    kRenderCommandClearTarget = 7,
    kRenderCommandAcquireTemporaryTexture = 8,
    kRenderCommandReturnTemporaryTexture = 9,
    kRenderCommandSetGlobalFloat = 10,
    kRenderCommandSetGlobalVector = 11,
    kRenderCommandSetGlobalMatrix = 12,
    kRenderCommandSetGlobalTexture = 13,
    kRenderCommandSetShadowSamplingMode = 14,
    kRenderCommandPluginCallback = 15,
    kRenderCommandTypeCount = 16,
};

// A render target as a command names it (12 bytes in the stream): a texture by instance ID, a
// built-in target by kind (RenderTargetKind), or a temporary texture of the buffer by property
// name ID (-1 for none).
struct RenderTargetRef
{
    int32_t instanceID = 0;
    int32_t kind = 0;
    int32_t nameID = -1;
};
static_assert(sizeof(RenderTargetRef) == 12, "three 32-bit fields");

// A function a plug-in registered to run at a point of rendering, given its event ID.
typedef void RenderingPluginCallback(int32_t eventID);

// A recorded list of rendering commands kept as one flat byte stream, replayed against the device
// whenever rendering reaches the event it is attached to. Every record is a 32-bit kind at a
// 4-byte boundary followed by its parameters (those of a plug-in callback at an 8-byte boundary).
// Temporary render textures the buffer takes stay listed until returned by name or until the
// camera that ran it has rendered. Reference counted; Release destroys it at 0.
class RenderingCommandBuffer : public ThreadSharedObject
{
public:
    // The most colour targets one command binds.
    static constexpr int32_t kMaxColorTargets = 8;

    explicit RenderingCommandBuffer(const char* name);
    // A byte-exact copy of the stream, the temporary list and the name, with its own reference.
    RenderingCommandBuffer(const RenderingCommandBuffer& source);
    // Leaves the listed temporaries alone (ReleaseTemporaryTextures returns them).
    ~RenderingCommandBuffer();

    // Writers: each appends one record. A property block is the sheet's flattened form; null or
    // an empty sheet writes none. Object references are instance IDs (0 = none); pass -1 draws
    // every pass of the material.
    void AppendDrawRenderer(int32_t rendererID, int32_t materialID, int16_t subMeshIndex, int16_t pass);
    void AppendDrawMesh(const Matrix4x4f& matrix, int32_t meshID, int32_t materialID, int16_t subMeshIndex,
                        int16_t pass, const ShaderPropertySheet* properties);
    void AppendDrawProcedural(const Matrix4x4f& matrix, int32_t materialID, int32_t pass, int32_t topology,
                              int32_t vertexCount, int32_t instanceCount, const ShaderPropertySheet* properties);
    void AppendDrawProceduralIndirect(const Matrix4x4f& matrix, int32_t materialID, int32_t pass, int32_t topology,
                                      uint32_t argsBuffer, int32_t argsOffset, const ShaderPropertySheet* properties);
    void AppendSetRenderTarget(const RenderTargetRef& target, int32_t mipLevel, int32_t cubeFace);
    // count colour targets (the rest of the eight written empty); a count above 8 is recorded as it
    // is and refused when replayed.
    void AppendSetMultipleRenderTargets(int32_t count, const RenderTargetRef* colors, const RenderTargetRef& depth,
                                        int32_t mipLevel, int32_t cubeFace);
    // materialID 0 copies.
    void AppendBlit(const RenderTargetRef& source, const RenderTargetRef& destination, int32_t materialID,
                    int16_t pass);
    void AppendClearTarget(uint32_t clearFlags, const ColorRGBAf& color, float depth, uint32_t stencil);
    void AppendAcquireTemporaryTexture(int32_t nameID, int32_t width, int32_t height, int32_t format,
                                       int32_t depthFormat, int32_t filterMode, int32_t readWrite,
                                       int32_t antiAliasing);
    void AppendReturnTemporaryTexture(int32_t nameID);
    void AppendSetGlobalFloat(int32_t nameID, float value);
    void AppendSetGlobalVector(int32_t nameID, const float value[4]);
    void AppendSetGlobalMatrix(int32_t nameID, const float value[16]);
    void AppendSetGlobalTexture(int32_t nameID, const RenderTargetRef& source);
    // mode 0 compares depth, 1 reads raw depth.
    void AppendSetShadowSamplingMode(const RenderTargetRef& shadowMap, int32_t mode);
    void AppendPluginCallback(RenderingPluginCallback* callback, int32_t eventID);
    // Bytes as they are, for a recorder that writes records itself.
    void AppendRawBytes(const void* data, size_t size);

    // Replays the stream with the pass context's global values; the device's targets, matrices,
    // the context's stencil flag and one shadow map's sampling are restored after. A kind this
    // build does not know, or a record that runs past the end of the stream, is logged with the
    // kind before it and ends the replay.
    void Execute(GlobalShaderState& passContext);
    // Resolves one render-target identifier; texture comes in as the instance ID's texture (or
    // null). False, with a warning, for an empty built-in slot or an unknown temporary name.
    bool ResolveRenderTarget(int32_t kind, int32_t nameID, const char* commandText, RenderTexture*& texture) const;
    // Every listed temporary back to the pool, in list order; the list is left empty.
    void ReleaseTemporaryTextures();

    const dynamic_array<uint8_t>& GetStream() const { return m_Stream; }
    const CoreString& GetName() const { return m_Name; }
    size_t GetTemporaryTextureCount() const { return m_TemporaryTextures.size(); }
    // The texture of the first listed temporary with the name, null when none.
    RenderTexture* FindTemporaryTexture(int32_t nameID) const;

private:
    struct TemporaryTexture
    {
        int32_t nameID;
        RenderTexture* texture;
    };
    class Replay;

    void AppendKind(RenderCommandType kind, size_t parameterAlignment);
    void AppendBytes(const void* data, size_t size);
    void AppendTarget(const RenderTargetRef& target);
    void AppendPropertyBlock(const ShaderPropertySheet* properties);
    void PadTo(size_t alignment);

    dynamic_array<uint8_t> m_Stream;
    dynamic_array<TemporaryTexture> m_TemporaryTextures;
    CoreString m_Name;
};
