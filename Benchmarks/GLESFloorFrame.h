#pragma once

#include "Platform/Shell/DrawableStorage.h"

#include <cstdint>
#include <string>

// The least OpenGL ES 3 program that draws the pixels of the game's battle frame: a surfaceless EGL
// context and an off-screen colour framebuffer of the player's headless size and storage, then every frame one
// clear and the battle's draws in its order, kinds and pixel counts (vertex-coloured bands, sprites,
// an opaque band of hills, the interface's textured batches and untextured bars), each with the
// texture it switches to, with the taps' stacked bursts and, one frame in five, the guide tip's dim,
// so that a frame shades on average what the tapped battle's measured frames shade. The geometry and textures are made once; a frame is only the clear, the
// draws and a flush, so its CPU time is the floor under the engine's frame of the same picture on
// the same driver.

struct GLESFloorFrameRun
{
    bool ok = false;
    // Why the run failed, when it did.
    std::string error;
    // The process's CPU time (every thread, the driver's included) a measured frame, in seconds.
    double cpuSecondsAFrame = 0.0;
    // Of which the program's own thread and the driver's rasteriser threads.
    double mainSecondsAFrame = 0.0;
    double rendererSecondsAFrame = 0.0;
    // The rasteriser threads' wake-ups a measured frame.
    double rendererWakeupsAFrame = 0.0;
    // The pixels a frame's draws cover on average (the clear not counted) and the draws of a frame
    // without the dim.
    int64_t pixelsAFrame = 0;
    int draws = 0;
    // The byte order of the framebuffer's storage, the player's display's choice.
    shell::DrawablePixelOrder pixelOrder = shell::DrawablePixelOrder::kRGBA;
};

// Draws warmUpFrames frames, then measuredFrames more whose CPU time is measured, then reads a few
// pixels back and checks that the clear, the vertex colours, the blending and the textures are in
// the picture (the run fails when any is not).
GLESFloorFrameRun RunGLESFloorFrames(int warmUpFrames, int measuredFrames);
