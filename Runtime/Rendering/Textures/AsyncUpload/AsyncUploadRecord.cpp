#include "Runtime/Rendering/Textures/AsyncUpload/AsyncUploadRecord.h"

uint64_t AsyncUploadRecord::ComputeReservedSize() const
{
    uint64_t size = GetReadSize() + extraAllowance;
    if (NeedsConversion())
        size += targetB.size + targetB.extraAllowance + targetA.size + targetA.extraAllowance;
    return (size + 3) & ~uint64_t(3);
}

void AsyncUploadRecord::Clear()
{
    owningFilePath.clear();
    path.clear();
    dataOffset = 0;
    name.clear();
    texture = TextureID();
    secondTexture = TextureID();
    imageSize = 0;
    imageCount = 1;
    format = 0;
    width = 0;
    height = 0;
    uploadFlags = 0;
    extraAllowance = 0;
    targetA = ConversionTarget();
    targetB = ConversionTarget();
    packed = 0;
    mipBias = 0.0f;
    reserved = 0;
    data = nullptr;
    targetAData = nullptr;
    targetBData = nullptr;
    reservationSequence = 0;
}
