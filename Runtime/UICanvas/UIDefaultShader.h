#pragma once

class Shader;
struct EngineShaderSource;

// The text of "UI/Default", the shader canvas graphics draw with when their material names none:
// texture times vertex colour times tint, alpha blended, no depth writes, the depth test of the
// pass ("kestrum_GUIZTestMode"), an optional clip rect in canvas space and the stencil masking of
// UI masks. Its "UI_UNCLIPPED" variant ignores the clip rect (for draws that set none) and adds
// nothing to the sample, as a canvas draws a colour texture; its "UI_UNCLIPPED_ALPHA8" variant
// ignores the clip rect and draws an alpha-only texture as a canvas does, in the vertex colour. A
// request of "UI_ALPHACLIP" and either gets the alpha-clip variant, which clips and adds
// "_TextureSampleAdd".
extern const char kUIDefaultShaderText[];
// Its name, program and text, as the data builder stores a copy.
extern const EngineShaderSource kUIDefaultShaderSource;

// The engine's own "UI/Default", built from the text on first request with its GLSL ES program as
// the shader's compiled-program blob (hidden, never saved) and kept for the rest of the run; null
// while no shader can be made.
Shader* GetBuiltinUIDefaultShader();
// Forgets the shader (class clean-up).
void ForgetBuiltinUIDefaultShader();
