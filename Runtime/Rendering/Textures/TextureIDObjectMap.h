#pragma once

#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

class Texture;

// The texture object behind each device texture id: one entry per device texture an object owns
// (a second one for an unscaled copy or a sampleable depth buffer). Lives from the texture class's
// start-up to its clean-up; outside that span nothing is found. Main thread only.
class TextureIDObjectMap
{
public:
    // Adds the pair unless the id is in the map already: the first texture keeps it.
    static void Insert(TextureID texture, Texture* object);
    // True when an entry was removed.
    static bool Erase(TextureID texture);
    static Texture* Find(TextureID texture);

    static void Initialize();
    static void Cleanup();
};
