#pragma once

#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/Shaders/SubProgramData.h"

#include <cstdint>
#include <memory>

// The binary image of one compiled GPU program, as a shader's program blob holds it: little-endian
// 32-bit words read front to back. A string is a length word, its bytes, and padding to a multiple
// of 4. In order: magic, program type, three reserved words, the keywords (count, strings), the
// code (length, bytes, padding), the source-channel mask and the channel bindings (count, source
// and target pairs), the parameter blocks (count; each name, size, parameter count and parameters:
// name, index, rows, columns, matrix flag, reserved, value type; block 0 holds the parameters
// outside any constant buffer) and the resources (count; each name, kind, index, extra word).
constexpr uint32_t kGpuProgramImageMagic = 0x0C02C8A6;

// The program type word of an image of at least 8 bytes that starts with the magic, else 0.
uint32_t ReadGpuProgramImageType(const uint8_t* begin, const uint8_t* end);

// The parsed record, or null when the image is not one: a wrong magic, any field that does not fit
// in [begin, end) with its padding, or a channel binding to a slot that does not exist. Bytes after
// the last resource are ignored. Keywords are registered as they are read.
std::unique_ptr<SubProgramData> ReadGpuProgramImage(const uint8_t* begin, const uint8_t* end);

// Reads one string at the cursor and moves the cursor past its padding; false when it does not fit.
bool ReadImageString(const uint8_t*& cursor, const uint8_t* end, CoreString& text);
