#pragma once

#include "Runtime/GraphicsDevice/Formats/TextureFormat.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

#include <cstdint>

class Cubemap;
class Texture;
class Texture2D;
class Texture3D;
struct Vector3f;

// Small textures the engine makes in code at graphics start-up for shaders and engine code that
// need a texture without having one: constant colours, a flat normal map, lookup ramps for lights,
// halos and specular shading, a random-rotation tile, level-of-detail dither masks and a default
// texture per dimension. Hidden, never saved; held by instance ID. Main thread only.

// Writes the pixel at (x, y) of a texture of the size, in the texture's format, at the address.
typedef void (*BuiltinPixelGenerator)(Texture2D& texture, uint8_t* pixel, int32_t x, int32_t y, int32_t width,
                                      int32_t height);
// Writes the texel of a cube face that looks along the direction.
typedef void (*BuiltinCubePixelGenerator)(uint8_t* pixel, const Vector3f& direction);
// Writes the voxel (x, y, z) of a volume of the size.
typedef void (*BuiltinVolumePixelGenerator)(uint8_t* pixel, int32_t x, int32_t y, int32_t z, int32_t width,
                                            int32_t height, int32_t depth);

// A texture of the size and format named as given, every pixel of its first level written by the
// generator, then uploaded (with its mip levels rebuilt when it has them). colorSpace is the
// stored colour space (0 linear, 1 sRGB). Null when the texture cannot be made.
Texture2D* CreateBuiltinTexture2D(const char* name, int32_t width, int32_t height, TextureFormat format,
                                  BuiltinPixelGenerator generator, int32_t colorSpace, bool mipMaps);
// Six faces of size x size without mip maps, clamped.
Cubemap* CreateBuiltinCubemap(const char* name, int32_t size, TextureFormat format, BuiltinCubePixelGenerator generator,
                              int32_t colorSpace);
// A volume without mip maps, voxels written slice by slice (z outermost).
Texture3D* CreateBuiltinTexture3D(const char* name, int32_t width, int32_t height, int32_t depth, TextureFormat format,
                                  BuiltinVolumePixelGenerator generator, int32_t colorSpace);

// Makes every built-in texture once (the graphics start-up step), fills the default texture of
// each dimension and the device's built-in texture properties. Volume textures are made only
// where the device has them.
void InitializeBuiltinTextures();
// Destroys what InitializeBuiltinTextures made and forgets it, so that it can run again (engine
// clean-up).
void CleanupBuiltinTextures();
// Forgets them without destroying them (the objects go with the object model at shut-down).
void ForgetBuiltinTextures();
// The device's built-in texture properties ("white", "bump", "_DitherMaskLOD", ...) get the
// textures' IDs and dimensions (0 for a texture that does not exist).
void SetBuiltinTexturePropertyDefaults();

// The 4x4 opaque white sRGB texture "KestrumWhite"; made on the first request when start-up has
// not made it.
Texture2D* GetWhiteTexture();
// Null until InitializeBuiltinTextures ran (or after the texture went).
Texture2D* GetBlackTexture();
Texture2D* GetAttenuationTexture();
Texture2D* GetHaloTexture();
Cubemap* GetBlackCubeTexture();
TextureID GetBlackTextureID();
TextureID GetBlackCubeTextureID();
// Any built-in by name ("KestrumHalo", ...); null when it does not exist.
Texture* FindBuiltinTexture(const char* name);

// The pixel values, exposed for their users and checks.
// Bytes of the 16 levels of the 4x4 dither mask: level L in bytes 16L to 16L+15.
void FillDitherMaskLevels(uint8_t out[256]);
// The halo's falloff at (x, y) of a width x height image.
uint8_t ComputeHaloValue(int32_t x, int32_t y, int32_t width, int32_t height);
// The specular lookup at (x, y) of a width x height image, 0 to 1 (gamma encoded).
float ComputeNHxRoughnessValue(int32_t x, int32_t y, int32_t width, int32_t height);
