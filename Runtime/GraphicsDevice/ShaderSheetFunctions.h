#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"

#include <cstddef>
#include <cstdint>

class GfxDevice;
class GpuProgramParameters;
class GpuPropertySource;
class ShaderPropertySheet;
struct GpuProgramValueSources;

// What the device client needs of a property sheet, which belongs to the shader system above the
// device. The shader system installs the functions before main; until then they are null.
struct ShaderSheetFunctions
{
    size_t (*getValueSize)(const ShaderPropertySheet& sheet) = nullptr;
    // The value bytes at an offset inside the sheet's values.
    const uint8_t* (*getValueData)(const ShaderPropertySheet& sheet, int offset) = nullptr;
    // The offset of the name's value among the properties of the kind (GpuPropertySource::Kind), -1
    // when absent.
    int (*findValueOffset)(const ShaderPropertySheet& sheet, int kind, FastPropertyName name) = nullptr;
    // Appends the program's values with the sheet standing behind the built-in values, noting in
    // sources (when given) where each value that came from the sheet or the built-ins went.
    void (*writeProgramValues)(GpuProgramParameters& parameters, const ShaderPropertySheet& sheet,
                               dynamic_array<uint8_t>& stream, GpuProgramValueSources* sources) = nullptr;
    // The sheet behind a property source, null when the source is no sheet.
    const ShaderPropertySheet* (*asSheet)(const GpuPropertySource& source) = nullptr;
    size_t (*getFlattenedSize)(const ShaderPropertySheet& sheet) = nullptr;
    void (*flatten)(const ShaderPropertySheet& sheet, void* destination) = nullptr;
    // A copy with reference count 1 (label Shader), released by whoever it is handed to.
    ShaderPropertySheet* (*copy)(const ShaderPropertySheet& sheet) = nullptr;
    // The render thread's side of the two: applies a flattened sheet's values on the device (false,
    // applying nothing, when the block does not hold a sheet), and applies a handed-over copy and
    // releases it.
    bool (*applyFlattened)(GfxDevice& device, const void* block, size_t size) = nullptr;
    void (*applyCopyAndRelease)(GfxDevice& device, ShaderPropertySheet* sheet) = nullptr;
};

// Installs the functions and returns those they replace.
ShaderSheetFunctions SetShaderSheetFunctions(const ShaderSheetFunctions& functions);
const ShaderSheetFunctions& GetShaderSheetFunctions();
