#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/GraphicsDevice/Formats/TextureFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>

class ImageReference;
class Texture2D;

// Gives the texture storage for a decoded image of the size and returns where the decoder writes:
// the texture's own level 0, or (compressing) RGBA32 pixels in the scratch array. False when the
// storage or the scratch size is refused.
bool PrepareTextureImageForDecode(Texture2D& texture, TextureFormat format, int32_t width, int32_t height,
                                  bool compress, ImageReference& out, dynamic_array<uint8_t>& scratch);
// False, with what failed in the failure text, when the image did not decode into the texture.
bool LoadPNGIntoTexture(Texture2D& texture, const uint8_t* data, size_t size, bool compress, TextureFormat format,
                        dynamic_array<uint8_t>& scratch, std::string& failure);
bool LoadJPGIntoTexture(Texture2D& texture, const uint8_t* data, size_t size, bool compress, TextureFormat format,
                        dynamic_array<uint8_t>& scratch, std::string& failure);
// Decodes PNG or JPEG bytes into the texture; bytes that are neither (or that fail to decode) give
// the texture an 8 x 8 placeholder picture and one warning naming what failed, and the answer
// stays true. Whether the bytes themselves decoded goes to *decoded when it is given.
bool LoadImageIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t size, bool compress,
                          bool makeNoLongerReadable, bool* decoded = nullptr);
// The same, then the image with rebuilt mips goes to the device.
bool LoadImageIntoTextureAndApply(Texture2D& texture, const uint8_t* bytes, size_t size, bool compress,
                                  bool makeNoLongerReadable, bool* decoded = nullptr);
// Makes the texture factory of code outside the texture classes use Texture2D.
void InstallTexture2DFactory();
void RemoveTexture2DFactory();
