#pragma once

// The engine's version text, fixed when the engine is built. Serialized files written without
// type trees must carry exactly this text to be read (the reader cannot convert their layout).
constexpr const char kEngineVersionText[] = "3.1.0f1";
