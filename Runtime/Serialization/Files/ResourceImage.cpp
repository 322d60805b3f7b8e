/*
 * Loads the resource files that lie beside a serialized file into memory and frees them again. An
 * image is either complete or empty: its size is set only after every byte has been read, and each
 * earlier exit leaves a null pointer and a size of 0.
 */
#include "Runtime/Serialization/Files/ResourceImage.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryAllocation.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/FileSystems/FileAccessor.h"
#include "Runtime/FileSystems/FileOperations.h"

#include <string>

ResourceImage::ResourceImage(const char* path) : m_Data(nullptr), m_Size(0)
{
    const uint64_t size = GetFileLength(path);
    if (size == 0)
        return;
    // The size is kept in 32 bits: a larger file is refused rather than cut.
    KS_ERROR_RETURN_IF(size > UINT32_MAX, , "The resource file '%s' is too large to be read whole", path);
    m_Data = static_cast<uint8_t*>(AllocateWithLabel(static_cast<size_t>(size), 16, MemoryLabel::Resource,
                                                     kAllocateOptionNone, __FILE__, __LINE__));
    if (m_Data == nullptr)
        return;
    File file;
    const bool opened = file.Open(path, kReadPermission, 0);
    // A file that does not open counts as 0 bytes read; size is not 0 here, so the one comparison
    // below catches both a failed open and a short read.
    const uint64_t read = opened ? file.ReadAt(0, m_Data, size) : 0;
    if (opened)
        file.Close();
    if (read != size)
    {
        ErrorStringF("Could not read the resource file '%s'", path);
        FreeWithLabel(m_Data, MemoryLabel::Resource);
        m_Data = nullptr;
        return;
    }
    m_Size = static_cast<uint32_t>(size);
}

ResourceImage::~ResourceImage()
{
    FreeWithLabel(m_Data, MemoryLabel::Resource);
}

void LoadCompanionResourceImages(const char* path, ResourceImageGroup& group)
{
    static const char* const kExtensions[2] = {".resG", ".res"};
    for (int slot = 0; slot < 2; ++slot)
    {
        const std::string companion = std::string(path) + kExtensions[slot];
        // The slot is overwritten without freeing what it held, so the group should come in empty.
        // A file that exists but fails to load still fills its slot, with an empty image.
        if (FileExists(companion.c_str()))
            group.images[slot] = KS_NEW(ResourceImage, MemoryLabel::Resource)(companion.c_str());
    }
}

void ReleaseResourceImages(ResourceImageGroup& group)
{
    for (ResourceImage*& image : group.images)
    {
        KS_DELETE(image, MemoryLabel::Resource);
        // Clearing the slot leaves no pointer to the freed image, so the group can be filled
        // again.
        image = nullptr;
    }
}
