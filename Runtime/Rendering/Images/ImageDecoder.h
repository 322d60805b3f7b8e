#pragma once

#include "Runtime/GraphicsDevice/Formats/TextureFormat.h"

#include <cstddef>
#include <cstdint>

// Largest side a decoded image may have: headers above it are refused before any pixel buffer is sized.
constexpr int32_t kMaxDecodedImageSide = 16384;

// Pulls up to byteCount bytes of the file into destination and answers how many arrived.
typedef size_t (*ImageReadFunction)(void* reader, void* destination, size_t byteCount);

// Memory block the built-in reader consumes front to back.
struct ImageMemorySource
{
    const uint8_t* data;
    uint64_t remaining;
};

size_t ReadFromMemory(void* source, void* destination, size_t byteCount);

// Decodes one image file: constructed, given its source (which reads the header), decoded once. After a
// failure it stays failed with width and height 0, and every further call does nothing.
class ImageDecoder
{
public:
    ImageDecoder() = default;
    virtual ~ImageDecoder() = default;
    ImageDecoder(const ImageDecoder&) = delete;
    ImageDecoder& operator=(const ImageDecoder&) = delete;

    void SetReader(void* reader, ImageReadFunction read);
    virtual void ReadHeader() = 0;
    // Writes the whole image as 8 bits per channel in the byte order of format; flipRows puts the file's first
    // row last, as the engine's images keep row 0 at the bottom.
    virtual void Decode(uint8_t* pixels, int32_t rowBytes, bool flipRows, TextureFormat format) = 0;

    bool IsFailed() const { return m_Failed; }
    // What made the decoder fail, in the library's words or ours; "" while it has not failed.
    const char* GetFailureReason() const { return m_FailureReason; }
    // Keeps the reason for the failure that follows; the first one given stays.
    void NoteFailureReason(const char* reason);
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }

    // Reads exactly what the libraries ask for through the installed reader.
    size_t Read(void* destination, size_t byteCount) { return m_Read(m_Reader, destination, byteCount); }

protected:
    friend void SetMemorySource(ImageDecoder& decoder, const void* data, size_t size);
    // Failed for good, with width and height 0, for the reason given unless one was noted before.
    void MarkFailed(const char* reason);

    bool m_Failed = false;
    char m_FailureReason[200] = {};
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    void* m_Reader = nullptr;
    ImageReadFunction m_Read = nullptr;
    ImageMemorySource m_MemorySource = {nullptr, 0};
    void* m_LibraryState1 = nullptr;
    void* m_LibraryState2 = nullptr;
};

class PngDecoder final : public ImageDecoder
{
public:
    ~PngDecoder() override;
    void ReadHeader() override;
    void Decode(uint8_t* pixels, int32_t rowBytes, bool flipRows, TextureFormat format) override;

private:
    void DestroyLibraryState();
    // With it set, libpng's own CRC handling applies: a damaged critical chunk fails the decode.
    bool m_StrictCrc = true;
};

class JpegDecoder final : public ImageDecoder
{
public:
    ~JpegDecoder() override;
    void ReadHeader() override;
    void Decode(uint8_t* pixels, int32_t rowBytes, bool flipRows, TextureFormat format) override;

private:
    void DestroyLibraryState();
};

// Points the decoder at a memory block and reads its header; a null block fails the decoder.
void SetMemorySource(ImageDecoder& decoder, const void* data, size_t size);
