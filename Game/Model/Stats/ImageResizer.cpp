/*
 * Resamples a texture by copying its pixels into a new array of the target size, then resizing the
 * texture and writing the array back. The old pixels are read before the resize because the loop
 * addresses them by the old dimensions.
 */
#include "Game/Model/Stats/ImageResizer.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Textures/Texture2D.h"

#include <algorithm>

using KestrumEngine::Color;

bool ImageResizer::ResizeNearest(KestrumEngine::Texture2D* texture, int32_t width, int32_t height)
{
    if (!KestrumEngine::Object::op_Implicit(texture) || width < 1 || height < 1)
        return false;
    const int32_t oldWidth = texture->get_width();
    const int32_t oldHeight = texture->get_height();
    if (oldWidth < 1 || oldHeight < 1)
        return false;
    // Equal sizes count as success without touching the pixels.
    if (oldWidth == width && oldHeight == height)
        return true;
    corvane::Array<Color>* source = texture->GetPixels();
    auto* resized = corvane::Array<Color>::New(static_cast<int64_t>(width) * height);
    // From 4 rows to 2, the new rows 0 and 1 take old rows 1 * 4 / 4 = 1 and 3 * 4 / 4 = 3.
    for (int32_t y = 0; y < height; ++y)
    {
        // The centre of the new row, in old rows; int64 keeps large sizes from overflowing.
        const int32_t sourceY = std::min(
            static_cast<int32_t>((static_cast<int64_t>(2 * y + 1) * oldHeight) / (2 * static_cast<int64_t>(height))),
            oldHeight - 1);
        // From 3 columns to 2, the new columns take old columns 3 / 4 = 0 and 9 / 4 = 2, so the
        // middle one is dropped.
        for (int32_t x = 0; x < width; ++x)
        {
            const int32_t sourceX = std::min(
                static_cast<int32_t>((static_cast<int64_t>(2 * x + 1) * oldWidth) / (2 * static_cast<int64_t>(width))),
                oldWidth - 1);
            // Pixels lie row after row, so the target index uses the new width and the source
            // index the old one.
            resized->UncheckedAt(static_cast<size_t>(y) * width + x) =
                source->UncheckedAt(static_cast<size_t>(sourceY) * oldWidth + sourceX);
        }
    }
    if (!texture->Resize(width, height))
        return false;
    // The array holds width * height colours, so it fits only after the resize succeeded.
    texture->SetPixels(resized);
    texture->Apply();
    return true;
}

CORVANE_DEFINE_CLASS(ImageResizer, GameAssembly, "", "ImageResizer", corvane::kClassPublic,
                     CORVANE_METHOD(ResizeNearest))
