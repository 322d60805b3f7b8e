#pragma once

#include "Runtime/GraphicsDevice/FastPropertyName.h"

// The textures that grab passes copied the camera's image into. An unnamed grab pass copies anew
// each time into one shared texture bound as "_GrabTexture"; a named one copies once per camera
// and binds that copy under its own name. Main (rendering) thread only.
class GrabPassState
{
public:
    // Copies what the current camera has rendered so far and binds it as a global texture under
    // the name (-1: the shared unnamed texture). Without a current camera, or when no temporary
    // texture can be had, nothing is grabbed or bound.
    static void Grab(FastPropertyName name);
    // Grab becomes what applied grab passes do, until Forget.
    static void Install();
    // The render loop's end of a camera: every grab texture goes back to the temporary pool.
    static void ReleaseAll();
    // The temporary pool goes away: the textures are dropped without being returned and grab
    // passes do nothing.
    static void Forget();
};
