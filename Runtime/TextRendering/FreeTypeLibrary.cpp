/*
 * Starts and ends one FreeType library whose allocations go to the engine allocator through three
 * callbacks. The library and its memory record are set together and cleared together, so a second
 * start or a second clean-up does nothing. The conversion bitmap is prepared separately, on first
 * request, and released with the library.
 */
#include "Runtime/TextRendering/FreeTypeLibrary.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryAllocation.h"

#include FT_BITMAP_H
#include FT_MODULE_H

namespace
{
constexpr int kFreeTypeAlignment = 16;

FT_Library s_Library = nullptr;
FT_Memory s_Memory = nullptr;
FT_Bitmap s_ConversionBitmap;
bool s_ConversionBitmapInitialized = false;

void* FreeTypeAllocate(FT_Memory, long size)
{
    return AllocateWithLabel(static_cast<size_t>(size), kFreeTypeAlignment, MemoryLabel::Font, 0, __FILE__, __LINE__);
}

void FreeTypeFree(FT_Memory, void* block)
{
    FreeWithLabel(block, MemoryLabel::Font);
}

void* FreeTypeReallocate(FT_Memory, long, long newSize, void* block)
{
    return ReallocateWithLabel(block, static_cast<size_t>(newSize), kFreeTypeAlignment, MemoryLabel::Font, 0, __FILE__,
                               __LINE__);
}
}

void InitializeFreeType()
{
    if (s_Library != nullptr)
        return;
    // FreeType calls through this record for as long as the library exists, so it is freed only
    // after the library is done or has failed to start.
    s_Memory = static_cast<FT_Memory>(FreeTypeAllocate(nullptr, sizeof(*s_Memory)));
    if (s_Memory == nullptr)
    {
        ErrorString("FT_Init_FreeType: cannot allocate memory manager");
        return;
    }
    s_Memory->user = nullptr;
    s_Memory->alloc = &FreeTypeAllocate;
    s_Memory->free = &FreeTypeFree;
    s_Memory->realloc = &FreeTypeReallocate;
    if (FT_New_Library(s_Memory, &s_Library) != 0)
    {
        ErrorString("Could not initialize FreeType");
        s_Library = nullptr;
        FreeTypeFree(nullptr, s_Memory);
        s_Memory = nullptr;
        return;
    }
    // A library made by FT_New_Library has no modules; without this call it would have no font
    // drivers or renderers.
    FT_Add_Default_Modules(s_Library);
}

void CleanupFreeType()
{
    if (s_Library == nullptr)
        return;
    // The bitmap's pixels belong to the library's memory, so they must go before the library does.
    if (s_ConversionBitmapInitialized)
        FT_Bitmap_Done(s_Library, &s_ConversionBitmap);
    s_ConversionBitmapInitialized = false;
    FT_Done_Library(s_Library);
    s_Library = nullptr;
    FreeTypeFree(nullptr, s_Memory);
    s_Memory = nullptr;
}

FT_Library GetFreeTypeLibrary()
{
    return s_Library;
}

FT_Bitmap& GetFreeTypeConversionBitmap()
{
    if (!s_ConversionBitmapInitialized)
    {
        FT_Bitmap_Init(&s_ConversionBitmap);
        s_ConversionBitmapInitialized = true;
    }
    return s_ConversionBitmap;
}
