#pragma once

#include "Runtime/GraphicsDevice/Formats/PixelConversion.h"

// Helpers the integer and float blitters share (not for callers outside the image code).

// Runs the row scaler over every destination row. Source rows are converted into the working
// format first when toWorking is given (two rows cached), scaled rows are converted into the
// destination when fromWorking is given. Sizes beyond the 16.16 range are refused with an error.
void ScaleImageRows(const ImageReference& source, const ImageReference& destination, int32_t mode,
                    PixelRowFunction scaler, int32_t workingBytesPerPixel, PixelConverterPair* toWorking,
                    PixelConverterPair* fromWorking);
// Copies the overlapping top-left area of two images of one format.
void CopyImageOverlap(const ImageReference& source, const ImageReference& destination);
void LogUnsupportedBlit(TextureFormat source, TextureFormat destination, bool scaling);
