#pragma once

class Texture2D;

// The mask the GUI clip shaders fade drawing out with: "KestrumGUIClip", 16 x 16 alpha only, an
// opaque 14 x 14 centre inside a transparent one-pixel border, point filtered and clamped. Made on
// the first request and kept; made again only once the one made before is gone. Null when no
// texture can be made.
Texture2D* GetGUIClipMaskTexture();
