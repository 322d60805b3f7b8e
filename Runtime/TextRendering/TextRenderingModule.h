#pragma once

#include "Runtime/TextRendering/ITextRendering.h"

struct ModuleCallbacks;

// The text module's interface object: the generator cache and its cursor queries.
class TextRenderingModule : public TextRendering::ITextRendering
{
public:
    TextRenderingPrivate::TextMeshCacheEntry& GetGenerator(const uint16_t* text, int32_t length,
                                                           TextRenderingPrivate::Font* font, int32_t anchor,
                                                           int32_t alignment, bool richText, bool pixelCorrect,
                                                           ColorRGBA32 color, int32_t size, float wrapWidth,
                                                           float tabSize, float lineSpacing, float pixelUnit,
                                                           int32_t style) override;
    Vector2f GetCursorPosition(const TextRenderingPrivate::TextMeshCacheEntry& entry, const Rectf& rect,
                               int32_t characterIndex) override;
    int32_t GetCursorIndex(const TextRenderingPrivate::TextMeshCacheEntry& entry, const Rectf& rect,
                           Vector2f point) override;
    void FlushGenerators() override;
    int32_t GetCharacterIndexAtWidth(TextRenderingPrivate::Font& font, const uint16_t* text, int32_t length,
                                     int32_t size, int32_t style, float width) override;
    Vector2f GetTextOffset(const TextRenderingPrivate::TextMeshCacheEntry& entry, const Rectf& rect) override;
};

// Adds the module's start-up and clean-up to the engine's module lists.
void RegisterTextRenderingModuleCallbacks(ModuleCallbacks& callbacks);
// Publishes the module object, installs the Texture2D glyph-texture access (unless another is
// installed) and joins the frame (the cache expiry), the graphics clean-up, the device
// notifications and the font rebuild refreshes.
void InitializeTextRenderingModule();
// Leaves all of them, flushes the cache and frees the module object.
void CleanupTextRenderingModule();
