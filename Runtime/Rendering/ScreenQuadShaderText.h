#pragma once

// Text shared by the engine's own shaders of screen-quad vertices (GUI textures, flares, halos):
// the GLSL ES 1.00 vertex stage passing colour and texture coordinate on (the program prefix), and
// the pass naming the program's two blob entries that ends each shader text (the shader suffix).
// Each shader gives its fragment stage and render states.
extern const char kScreenQuadVertexStage[];
extern const char kScreenQuadPass[];
