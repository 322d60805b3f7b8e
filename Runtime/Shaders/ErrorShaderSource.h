#pragma once

struct EngineShaderSource;

// "Hidden/InternalErrorShader", what a pass whose shader cannot draw falls back to: flat magenta,
// so a broken material stands out. Stored in a built data folder's built-in resources as
// "Internal-ErrorShader.shader".
extern const EngineShaderSource kErrorShaderSource;
