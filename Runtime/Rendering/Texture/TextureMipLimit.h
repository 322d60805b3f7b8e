#pragma once

#include <cstdint>

// How many of the top mip levels every texture upload leaves out (set from the quality level).
int32_t GetGlobalTextureMipLimit();
void SetGlobalTextureMipLimit(int32_t limit);
