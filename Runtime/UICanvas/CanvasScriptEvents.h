#pragma once

// Raises the script event on which the UI library rebuilds layouts and meshes, once per frame
// before the canvases update. Nothing while no script domain exists.
void SendWillRenderCanvases();
