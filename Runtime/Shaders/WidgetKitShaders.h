#pragma once

#include <span>

class Shader;
struct EngineShaderSource;

// The widget kit's draw-call shaders, built from the engine's own text: "Kit/Tinted" (the texture
// times the vertex colour, blended) and "Hidden/Kit/Tinted 1" to "Hidden/Kit/Tinted 4" (the same
// clipped to the regions of one to four nested panels, with soft edges) and
// "Hidden/Kit/Tinted (Mask)" (cut by the alpha of a mask texture over the region). Null for an
// unknown name or while no shader can be made.
Shader* GetWidgetKitShader(const char* name);
// Their sources, for a data folder that stores them with their compiled programs.
std::span<const EngineShaderSource> GetWidgetKitShaderSources();
