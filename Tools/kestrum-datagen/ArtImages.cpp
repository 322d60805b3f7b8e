/*
 * Turns PNG files and SVG drawings into one pixel form, RGBA with straight alpha and no gaps
 * between rows. ReadArtImage picks the path by the file's extension, loads the bytes and hands
 * them to ReadPng or RenderSvg. Both check the size with SizeFits before they allocate pixels, and
 * both report failure through the error text. An SVG is also searched for outside references
 * before librsvg sees it, and cairo's premultiplied pixels are converted at the end.
 */
#include "Tools/kestrum-datagen/ArtImages.h"

#include "Tools/kestrum-datagen/AssetFiles.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <png.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// Ignores case in the text only, so the suffix must be given in lower case: "A.PNG" ends with
// ".png".
bool EndsWith(const std::string& text, const char* suffix)
{
    const size_t length = std::strlen(suffix);
    if (text.size() < length)
        return false;
    for (size_t i = 0; i < length; ++i)
    {
        // tolower is undefined for negative values, which a plain char of a non-ASCII name can
        // have.
        if (std::tolower(static_cast<unsigned char>(text[text.size() - length + i])) != suffix[i])
            return false;
    }
    return true;
}

// Takes 64-bit sides so that libpng's unsigned sizes arrive unchanged. A side of 8192 passes and
// 8193 is refused.
bool SizeFits(int64_t width, int64_t height, std::string& error)
{
    if (width <= 0 || height <= 0)
    {
        error = "has no size";
        return false;
    }
    if (width > kMaxArtSide || height > kMaxArtSide)
    {
        error = "is " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels; a texture side may be at most " + std::to_string(kMaxArtSide);
        return false;
    }
    return true;
}

bool ReadPng(const std::string& bytes, ArtImage& image, std::string& error)
{
    png_image png;
    // libpng expects a cleared structure with its version set before the first call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
    {
        error = std::string("is not a PNG file that can be read (") + png.message + ")";
        return false;
    }
    if (!SizeFits(png.width, png.height, error))
    {
        // The read has begun and will not be finished, so its state must be released here.
        png_image_free(&png);
        return false;
    }
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it. At four bytes a pixel, a 2 x 3 picture needs 24 bytes.
    png.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int32_t>(png.width);
    image.height = static_cast<int32_t>(png.height);
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    // Row stride 0 asks for rows without padding. No background is passed because RGBA output
    // keeps the alpha.
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr))
    {
        error = std::string("cannot be decoded (") + png.message + ")";
        png_image_free(&png);
        return false;
    }
    return true;
}

// A side for an error line, printed as the float it is (3e+38), never converted to an integer.
std::string SideText(double side)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", side);
    return text;
}

// The first outside reference of the drawing's text: an href or url() that does not point into
// the drawing itself ("#id") or carry its data inline ("data:"), an entity declaration or a
// style-sheet import. Empty when there is none.
std::string OutsideReference(const std::string& text)
{
    // Searches the raw text without parsing it, so a match inside an XML comment also refuses the
    // drawing.
    if (text.find("<!ENTITY") != std::string::npos)
        return "declares an entity";
    if (text.find("@import") != std::string::npos)
        return "imports a style sheet";
    for (const char* opener : {"href", "url("})
    {
        for (size_t at = text.find(opener); at != std::string::npos; at = text.find(opener, at + 1))
        {
            size_t value = at + std::strlen(opener);
            // An href counts only when '=' follows, with or without spaces before it; the bare
            // word in a caption is passed over. "xlink:href" is found by the same search.
            if (std::strcmp(opener, "href") == 0)
            {
                while (value < text.size() && std::isspace(static_cast<unsigned char>(text[value])))
                    ++value;
                if (value >= text.size() || text[value] != '=')
                    continue;
                ++value;
            }
            // Skips to the first character of the target: in url('#glow') that is the '#'.
            while (value < text.size() &&
                   (std::isspace(static_cast<unsigned char>(text[value])) || text[value] == '"' || text[value] == '\''))
                ++value;
            // value can be at most text.size(), where compare sees an empty piece. A reference cut
            // off at the end therefore counts as an outside one.
            if (text.compare(value, 1, "#") != 0 && text.compare(value, 5, "data:") != 0)
                return "names an outside file or URL (" + text.substr(at, std::min<size_t>(60, text.size() - at)) + ")";
        }
    }
    return std::string();
}

// From the handle's creation on, each return must release it, and the surface too once that
// exists.
bool RenderSvg(const std::string& text, int32_t width, int32_t height, ArtImage& image, std::string& error)
{
    if (text.size() > kMaxSvgBytes)
    {
        error = "is " + std::to_string(text.size()) + " bytes long; an SVG drawing may have at most " +
                std::to_string(kMaxSvgBytes);
        return false;
    }
    const std::string outside = OutsideReference(text);
    if (!outside.empty())
    {
        error = outside + "; art renders only from its own drawing";
        return false;
    }
    // GLib wants the error pointer null before a call that may set it.
    GError* failure = nullptr;
    // From the data, with no base file: nothing can be looked up beside it.
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &failure);
    if (handle == nullptr)
    {
        error = std::string("is not an SVG drawing that can be read (") + (failure ? failure->message : "") + ")";
        if (failure != nullptr)
            g_error_free(failure);
        return false;
    }
    double ownWidth = 0.0;
    double ownHeight = 0.0;
    // The drawing's own size is asked for only when a side is not given.
    if ((width <= 0 || height <= 0) && !rsvg_handle_get_intrinsic_size_in_pixels(handle, &ownWidth, &ownHeight))
    {
        error = "has no size of its own in pixels; give the texture a width and a height";
        g_object_unref(handle);
        return false;
    }
    // Each side is chosen separately and own sizes round up: width 100, height 0 and an own size
    // of 40.2 x 20.5 render as 100 x 21.
    const double renderedWidth = width > 0 ? width : std::ceil(ownWidth);
    const double renderedHeight = height > 0 ? height : std::ceil(ownHeight);
    // Checked as floats before any conversion: a drawing's own size can be any float (3e38px).
    if (!(renderedWidth * renderedHeight <= static_cast<double>(kMaxSvgPixels)))
    {
        error = "would render to " + SideText(renderedWidth) + " x " + SideText(renderedHeight) +
                " pixels, more than " + std::to_string(kMaxSvgPixels) + " in all";
        g_object_unref(handle);
        return false;
    }
    // Two negative sides have a positive product, so the test above does not stop them.
    if (!(renderedWidth >= 1.0 && renderedHeight >= 1.0))
    {
        error = "has no size";
        g_object_unref(handle);
        return false;
    }
    // Both sides are now at least 1 and their product is bounded, so each fits the integer
    // conversion.
    if (!SizeFits(static_cast<int64_t>(renderedWidth), static_cast<int64_t>(renderedHeight), error))
    {
        g_object_unref(handle);
        return false;
    }
    image.width = static_cast<int32_t>(renderedWidth);
    image.height = static_cast<int32_t>(renderedHeight);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    cairo_t* cairo = cairo_create(surface);
    // The viewport covers the whole surface, so the drawing is fitted to the chosen size.
    const RsvgRectangle viewport = {0.0, 0.0, renderedWidth, renderedHeight};
    const bool rendered = rsvg_handle_render_document(handle, cairo, &viewport, &failure) != 0;
    cairo_destroy(cairo);
    // Cairo requires a flush before the pixels are read directly.
    cairo_surface_flush(surface);
    if (!rendered)
    {
        error = std::string("cannot be rendered (") + (failure ? failure->message : "") + ")";
        if (failure != nullptr)
            g_error_free(failure);
        cairo_surface_destroy(surface);
        g_object_unref(handle);
        return false;
    }
    // Cairo's pixels are premultiplied 32-bit words (alpha in the top byte).
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    for (int32_t y = 0; y < image.height; ++y)
    {
        for (int32_t x = 0; x < image.width; ++x)
        {
            uint32_t word = 0;
            // Read as a native word, so the shifts below find the channels on either byte order.
            // Source rows are stepped by cairo's stride, output rows by the width.
            std::memcpy(&word, data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4, 4);
            const uint32_t alpha = word >> 24;
            uint8_t* out = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
            for (int channel = 0; channel < 3; ++channel)
            {
                // Shifts of 16, 8 and 0 take red, green and blue in turn.
                const uint32_t premultiplied = (word >> (16 - 8 * channel)) & 0xFF;
                // Undoes the premultiplication, rounding to nearest: 64 at alpha 128 gives (64 *
                // 255 + 64) / 128 = 128. Alpha 0 would divide by zero, so such pixels become
                // black.
                out[channel] = static_cast<uint8_t>(alpha == 0 ? 0 : (premultiplied * 255 + alpha / 2) / alpha);
            }
            out[3] = static_cast<uint8_t>(alpha);
        }
    }
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return true;
}
}

// The width and height apply to SVG drawings only; a PNG keeps its own size. After false, image
// may already hold a size or pixels, so its contents count only after true.
bool ReadArtImage(const std::string& path, int32_t width, int32_t height, ArtImage& image, std::string& error)
{
    const bool png = EndsWith(path, ".png");
    if (!png && !EndsWith(path, ".svg"))
    {
        error = "is neither a PNG file nor an SVG drawing";
        return false;
    }
    std::string bytes;
    if (!ReadAssetFile(path, bytes, error))
        return false;
    return png ? ReadPng(bytes, image, error) : RenderSvg(bytes, width, height, image, error);
}
