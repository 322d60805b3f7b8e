#pragma once

#include "Runtime/CoreServices/Math/Color.h"

#include <string_view>

// Colour text as rich-text markup writes it: "#" with 3, 4, 6 or 8 hexadecimal digits (RGB, RGBA,
// RRGGBB, RRGGBBAA; a single digit stands for itself doubled, a missing alpha is opaque), or one of
// the named colours ("red", "cyan", ... compared without regard to ASCII case). Returns false for
// anything else; the colour is opaque white then.
bool ParseColor(std::string_view text, ColorRGBA32& color);
