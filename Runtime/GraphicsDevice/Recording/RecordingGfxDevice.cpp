#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"

RecordingGfxDevice::Call& RecordingGfxDevice::Record(CallKind kind, TextureID texture)
{
    m_Calls.push_back(Call{kind, texture, GfxTextureUpload(), {}, 0, 0, std::string()});
    return m_Calls.back();
}

void RecordingGfxDevice::RecordUpload(CallKind kind, TextureID texture, const GfxTextureUpload& upload)
{
    Call& call = Record(kind, texture);
    call.upload = upload;
    if (upload.data != nullptr)
        call.data.assign(upload.data, upload.data + upload.size);
    call.upload.data = nullptr;
}

bool RecordingGfxDevice::UploadTexture2D(TextureID texture, const GfxTextureUpload& upload)
{
    RecordUpload(CallKind::kUploadTexture2D, texture, upload);
    return true;
}

void RecordingGfxDevice::UploadTextureCube(TextureID texture, const GfxTextureUpload& upload)
{
    RecordUpload(CallKind::kUploadTextureCube, texture, upload);
}

void RecordingGfxDevice::SetTextureParams(TextureID texture, int32_t dimension, uint32_t settings)
{
    Call& call = Record(CallKind::kSetTextureParams, texture);
    call.dimension = dimension;
    call.settings = settings;
}

void RecordingGfxDevice::SetTextureName(TextureID texture, const char* name)
{
    Record(CallKind::kSetTextureName, texture).name = name;
}

size_t RecordingGfxDevice::CountCalls(CallKind kind) const
{
    size_t count = 0;
    for (const Call& call : m_Calls)
        count += call.kind == kind ? 1 : 0;
    return count;
}
