#pragma once

class Shader;
struct EngineShaderSource;

// The text of "Sprites/Default", what "Sprites-Default.mat" draws with: texture times vertex
// colour times tint, premultiplied and alpha blended, both faces, no depth writes.
extern const char kSpriteDefaultShaderText[];
extern const char kSpriteDefaultProgramText[];
// Its name, program and text, as the data builder stores a copy.
extern const EngineShaderSource kSpriteDefaultShaderSource;

// The engine's own "Sprites/Default", made on first request and kept for the rest of the run; null
// while no shader can be made.
Shader* GetBuiltinSpriteDefaultShader();
