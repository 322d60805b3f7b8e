#pragma once

#include <cstdint>

// A whole resource file held in one memory block (label Resource). A file that cannot be read
// whole gives an empty image and a logged error.
class ResourceImage
{
public:
    explicit ResourceImage(const char* path);
    ~ResourceImage();
    ResourceImage(const ResourceImage&) = delete;
    ResourceImage& operator=(const ResourceImage&) = delete;

    const uint8_t* GetData() const { return m_Data; }
    uint32_t GetSize() const { return m_Size; }

private:
    uint8_t* m_Data;
    uint32_t m_Size;
};

// The companion resource files of one serialized file: slot 0 holds "<path>.resG", slot 1
// "<path>.res", slot 2 stays empty (the streamed "<path>.resS" is never read whole). The images
// belong to whoever holds the group; a serialized file takes them over when it is opened with it.
struct ResourceImageGroup
{
    static constexpr int kSlotCount = 3;
    ResourceImage* images[kSlotCount] = {nullptr, nullptr, nullptr};
};

// Fills slots 0 and 1 with the companion files of the serialized file at path that exist (memory
// label Resource); missing ones leave their slot empty.
void LoadCompanionResourceImages(const char* path, ResourceImageGroup& group);
// Frees the images of the group and empties it.
void ReleaseResourceImages(ResourceImageGroup& group);
