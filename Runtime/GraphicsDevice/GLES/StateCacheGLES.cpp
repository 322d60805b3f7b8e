/*
 * Puts the cached units, program, stencil reference and flags back to their unset values without
 * calling GL.
 */
#include "Runtime/GraphicsDevice/GLES/StateCacheGLES.h"

void StateCacheGLES::ResetBindings()
{
    for (TextureUnit& unit : textureUnits)
        unit = TextureUnit();
    unitsInUse = 0;
    activeUnit = -1;
    currentProgram = nullptr;
    currentParameters = nullptr;
    stencilReference = -1;
    worldMirrored = false;
    scissorEnabled = false;
}
