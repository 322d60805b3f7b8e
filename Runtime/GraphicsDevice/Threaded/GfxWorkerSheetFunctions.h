#pragma once

#include <cstddef>

class GfxDevice;
class ShaderPropertySheet;

// What the worker does with property sheets, which live in the shader system above the device:
// the shader system installs these before main.
struct GfxWorkerSheetFunctions
{
    // Rebuilds a sheet from its flattened bytes and applies it; false when the bytes are no sheet.
    bool (*applyFlattened)(GfxDevice& device, const void* bytes, size_t size) = nullptr;
    // Applies a sheet copy the command owns, then releases it.
    void (*applyCopyAndRelease)(GfxDevice& device, ShaderPropertySheet* sheet) = nullptr;
};

// Installs the functions and returns those they replace.
GfxWorkerSheetFunctions SetGfxWorkerSheetFunctions(const GfxWorkerSheetFunctions& functions);
const GfxWorkerSheetFunctions& GetGfxWorkerSheetFunctions();
