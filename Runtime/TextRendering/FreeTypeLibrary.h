#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

// The process-wide FreeType library: its memory goes to the engine allocator under the font
// label. Created when the font class is registered, released at its clean-up.
void InitializeFreeType();
void CleanupFreeType();
// Null when FreeType could not start.
FT_Library GetFreeTypeLibrary();
// The one bitmap glyphs of other pixel formats are converted into; initialised on first use.
FT_Bitmap& GetFreeTypeConversionBitmap();
