#pragma once

struct EngineShaderSource;

// "Builtin/Halo": the vertex colour times a soft radial fall-off from the disc's centre (texture
// coordinate (0.5, 0.5)) to its rim, added to the image, depth tested but not written; what halos
// draw with while the shader table has no "Hidden/Internal-Halo".
extern const EngineShaderSource kHaloShaderSource;
