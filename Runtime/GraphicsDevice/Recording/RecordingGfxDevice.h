#pragma once

#include "Runtime/GraphicsDevice/GfxDevice.h"

#include <cstdint>
#include <string>
#include <vector>

// A device without hardware that keeps every call it receives in order, with copies of the data
// handed to it: the device of headless runs until a rendering back end exists, and what tests
// read to see which uploads and draws the engine issued.
class RecordingGfxDevice : public GfxDevice
{
public:
    enum class CallKind
    {
        kUploadTexture2D,
        kUploadTextureCube,
        kSetTextureParams,
        kSetTextureName,
    };

    struct Call
    {
        CallKind kind;
        TextureID texture;
        // Uploads: the shape and a copy of the bytes.
        GfxTextureUpload upload;
        std::vector<uint8_t> data;
        // Texture parameters.
        int32_t dimension = 0;
        uint32_t settings = 0;
        std::string name;
    };

    bool UploadTexture2D(TextureID texture, const GfxTextureUpload& upload) override;
    void UploadTextureCube(TextureID texture, const GfxTextureUpload& upload) override;
    void SetTextureParams(TextureID texture, int32_t dimension, uint32_t settings) override;
    void SetTextureName(TextureID texture, const char* name) override;

    const std::vector<Call>& GetCalls() const { return m_Calls; }
    size_t CountCalls(CallKind kind) const;
    void ClearCalls() { m_Calls.clear(); }

private:
    Call& Record(CallKind kind, TextureID texture);
    void RecordUpload(CallKind kind, TextureID texture, const GfxTextureUpload& upload);

    std::vector<Call> m_Calls;
};
