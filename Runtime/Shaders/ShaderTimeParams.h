#pragma once

// Writes the time and colour-space vectors that shaders read (_Time, _SinTime, _CosTime, _PiTime,
// kestrum_DeltaTime and the four kestrum_ColorSpace* constants) into the current device's built-in
// block. A negative override uses the time manager's time since the scene loaded. Nothing happens
// while no device exists.
void SetShaderTimeAndColorSpaceParams(float timeOverride);
