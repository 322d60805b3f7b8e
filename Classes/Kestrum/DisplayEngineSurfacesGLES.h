#pragma once

#include "Classes/Kestrum/DisplaySurfaceGLES.h"

#include <cstdint>

struct NativeSurfaceDescriptionGLES;
struct RenderSurfaceBase;

// The engine's side of a display's OpenGL ES buffers: render surfaces over the GL objects the
// display made, the framebuffers those surfaces render through, and the copy of an offscreen target
// into the system buffers at present. All of it needs the OpenGL ES device; without one nothing is
// wrapped and the buffers are used by GL alone.

// Makes (surface null) or refreshes an engine surface over a GL texture or renderbuffer of the
// display, with the GL internal format it was made with.
RenderSurfaceBase* WrapExternalSurfaceGLES(RenderSurfaceBase* surface, bool isColor, uint32_t texture,
                                           uint32_t renderbuffer, uint32_t glFormat,
                                           const NativeSurfaceDescriptionGLES& description);
// Makes or resets in place a placeholder surface of the described size with no storage.
RenderSurfaceBase* CreateOrResetDummySurface(RenderSurfaceBase* surface, bool isColor,
                                             const NativeSurfaceDescriptionGLES& description);
// The device forgets the surface (and the framebuffers it made over its objects); the record is
// freed. The GL objects are the display's and stay.
void DestroyEngineSurface(RenderSurfaceBase*& surface);
// Tells the device which framebuffer of the display renders the pair.
void RegisterFramebufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer);

// Wraps the display's buffers: the render pair over the framebuffer the engine renders into and,
// with a target or multisampled buffer, the system pair and the resolved target. False when there
// is no OpenGL ES device to wrap them for.
bool WrapEngineSurfacesGLES(KestrumDisplaySurfaceGLES& surface);
// Before the display's GL objects change: the device forgets every framebuffer the display
// registered and every surface over them; the system pair and the resolved target are freed, the
// render pair is kept to be refreshed by the next wrap.
void UnwrapEngineSurfacesGLES(KestrumDisplaySurfaceGLES& surface);
// Frees all engine surfaces of the display. With kDeviceGone the device is not asked to forget
// anything (it is being destroyed with its framebuffers).
enum class EngineSurfaceRelease
{
    kDetachFromDevice,
    kDeviceGone,
};
void ReleaseEngineSurfacesGLES(KestrumDisplaySurfaceGLES& surface,
                               EngineSurfaceRelease release = EngineSurfaceRelease::kDetachFromDevice);

// Draws the source colour surface over the whole system pair through the screen manager's blit
// texture, after clearing it to transparent black.
void BlitTargetToSystemBuffers(RenderSurfaceBase* source, RenderSurfaceBase* systemColor,
                               RenderSurfaceBase* systemDepth);

// Makes the pair the device's back buffer and its render target, and gives the screen manager the
// colour surface's size.
void ApplyMainSurfaceToEngine(RenderSurfaceBase* color, RenderSurfaceBase* depth);

// The program that draws the blit texture, made on first use for the current device; released
// when the main context goes, its GL objects with it.
class BlitProgramGLES;
BlitProgramGLES* GetScreenBlitterGLES();
void ReleaseScreenBlitterGLES();
