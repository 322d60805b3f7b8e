#pragma once

namespace TextRenderingPrivate
{
class Font;

// The built-in "Arial.ttf" font, looked up among the built-in resources once and kept; looked up
// again only when the kept one is gone. Null when the resources hold no such font.
Font* GetBuiltinFont();
}
