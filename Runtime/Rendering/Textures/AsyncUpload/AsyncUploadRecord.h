#pragma once

#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/CoreServices/Threads/AtomicNode.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

#include <atomic>
#include <cstdint>

// One texture's upload from a resource file: filled by the texture, then read into the upload
// ring, uploaded in a time slice and returned to the manager's pool. The node base links the
// record into the pool.
struct AsyncUploadRecord : AtomicNode
{
    // The shape of a conversion target.
    struct ConversionTarget
    {
        uint64_t size = 0;
        uint32_t extraAllowance = 0;
        int32_t width = 0;
        int32_t height = 0;
        int32_t format = 0;
    };

    enum PackedBits : uint32_t
    {
        kMipCountMask = 0xFF,
        kAnisoShift = 8,
        kAnisoMask = 0x3F,
        kDimensionShift = 14,
        kDimensionMask = 0xF,
        kUsageModeShift = 18,
        kUsageModeMask = 0xF,
        kFilterModeShift = 22,
        kFilterModeMask = 0x7,
        kWrapModeShift = 25,
        kWrapModeMask = 0x3,
        kColorSpaceShift = 27,
        kColorSpaceMask = 0x3,
        kNeedsConversionBit = 1u << 29,
        kHasSecondTextureBit = 1u << 30,
        kHasMipMapsBit = 1u << 31,
    };

    // The serialized file that holds the texture, and the resource path its streaming data names;
    // queueing resolves the path against the file's folder.
    CoreString owningFilePath;
    CoreString path;
    uint64_t dataOffset = 0;
    CoreString name;
    TextureID texture;
    TextureID secondTexture;
    uint64_t imageSize = 0;
    int32_t imageCount = 1;
    int32_t format = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t uploadFlags = 0;
    // The format's extra allowance beyond the read bytes.
    uint32_t extraAllowance = 0;
    ConversionTarget targetA;
    ConversionTarget targetB;
    uint32_t packed = 0;
    float mipBias = 0.0f;

    // Set by the manager.
    uint64_t reserved = 0;
    uint8_t* data = nullptr;
    uint8_t* targetAData = nullptr;
    uint8_t* targetBData = nullptr;
    uint64_t reservationSequence = 0;
    // Incremented whenever the record finishes.
    std::atomic<uint32_t> generation{0};

    int32_t GetMipCount() const { return static_cast<int32_t>(packed & kMipCountMask); }
    int32_t GetDimension() const { return static_cast<int32_t>((packed >> kDimensionShift) & kDimensionMask); }
    int32_t GetUsageMode() const { return static_cast<int32_t>((packed >> kUsageModeShift) & kUsageModeMask); }
    int32_t GetColorSpace() const { return static_cast<int32_t>((packed >> kColorSpaceShift) & kColorSpaceMask); }
    bool NeedsConversion() const { return (packed & kNeedsConversionBit) != 0; }
    bool HasSecondTexture() const { return (packed & kHasSecondTextureBit) != 0; }
    int32_t GetAnisoLevel() const { return static_cast<int32_t>((packed >> kAnisoShift) & kAnisoMask); }
    int32_t GetFilterMode() const { return static_cast<int32_t>((packed >> kFilterModeShift) & kFilterModeMask); }
    int32_t GetWrapMode() const { return static_cast<int32_t>((packed >> kWrapModeShift) & kWrapModeMask); }
    bool HasMipMaps() const { return (packed & kHasMipMapsBit) != 0; }

    uint64_t GetReadSize() const { return imageSize * static_cast<uint64_t>(imageCount > 0 ? imageCount : 0); }
    // The ring bytes the record needs: the read bytes and, when converted, targets B and A, each
    // with its allowance, rounded up to 4.
    uint64_t ComputeReservedSize() const;

    // Back to the state of a fresh record (the generation stays).
    void Clear();
};

// A texture's claim on its upload: done once the record's generation has moved on.
struct AsyncUploadHandle
{
    AsyncUploadRecord* record = nullptr;
    uint32_t generation = 0;
};
