/*
 * Joins the text cache to the engine in two ways. The interface methods pass their arguments
 * unchanged to the free functions of TextRenderingPrivate, so the module object holds no state of
 * its own. The functions at the end start and stop the module: start-up hooks the cache flush, the
 * cache expiry and the font rebuild into engine events, and clean-up takes the same function
 * pointers out again before it frees the object.
 */
#include "Runtime/TextRendering/TextRenderingModule.h"

#include "Runtime/CoreServices/Lifecycle/GraphicsCleanupCallbacks.h"
#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Modules/ModuleCallbacks.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/GraphicsDevice/DeviceEventCallbacks.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/TextRendering/DynamicFont.h"
#include "Runtime/TextRendering/TextMeshCache.h"
#include "Runtime/TextRendering/Texture2DFontTextureAccess.h"

using namespace TextRenderingPrivate;

TextMeshCacheEntry& TextRenderingModule::GetGenerator(const uint16_t* text, int32_t length, Font* font, int32_t anchor,
                                                      int32_t alignment, bool richText, bool pixelCorrect,
                                                      ColorRGBA32 color, int32_t size, float wrapWidth, float tabSize,
                                                      float lineSpacing, float pixelUnit, int32_t style)
{
    // The namespace has to be spelled out: inside this method the bare name finds the method
    // itself, which would call itself without end. The same holds for the other forwarding
    // methods.
    return TextRenderingPrivate::GetGenerator(text, length, font, anchor, alignment, richText, pixelCorrect, color,
                                              size, wrapWidth, tabSize, lineSpacing, pixelUnit, style);
}

Vector2f TextRenderingModule::GetCursorPosition(const TextMeshCacheEntry& entry, const Rectf& rect,
                                                int32_t characterIndex)
{
    return TextRenderingPrivate::GetCursorPosition(entry, rect, characterIndex);
}

int32_t TextRenderingModule::GetCursorIndex(const TextMeshCacheEntry& entry, const Rectf& rect, Vector2f point)
{
    return TextRenderingPrivate::GetCursorIndex(entry, rect, point);
}

void TextRenderingModule::FlushGenerators()
{
    TextRenderingPrivate::FlushGenerators();
}

int32_t TextRenderingModule::GetCharacterIndexAtWidth(Font& font, const uint16_t* text, int32_t length, int32_t size,
                                                      int32_t style, float width)
{
    return TextRenderingPrivate::GetCharacterIndexAtWidth(font, text, length, size, style, width);
}

Vector2f TextRenderingModule::GetTextOffset(const TextMeshCacheEntry& entry, const Rectf& rect)
{
    return TextRenderingPrivate::GetTextOffset(entry, rect);
}

void RegisterTextRenderingModuleCallbacks(ModuleCallbacks& callbacks)
{
    // Only the addresses are handed over here; nothing is set up until the engine runs its lists.
    callbacks.initialize.Register(&InitializeTextRenderingModule);
    callbacks.cleanup.Register(&CleanupTextRenderingModule);
}

void InitializeTextRenderingModule()
{
    // The published pointer doubles as the "already started" mark, so a second call registers no
    // callback twice.
    if (GetTextRenderingModule() != nullptr)
        return;
    SetTextRenderingModule(KS_NEW(TextRenderingModule, MemoryLabel::Font)());
    // An access installed earlier stays in place, and clean-up makes the matching check.
    if (GetFontTextureAccess() == nullptr)
        SetFontTextureAccess(&GetTexture2DFontTextureAccess());
    // A single slot and not a list: the assignment replaces what was there, and clean-up sets it
    // to null.
    GetPlayerLoopHooks().textRenderingUpdate = &ExpireUnusedGenerators;
    GetGraphicsCleanupCallbacks().Register(&TextRenderingPrivate::FlushGenerators);
    // The two device events differ: release empties the cache, recreation rebuilds the dynamic
    // fonts.
    GetDeviceEventCallbacks().deviceResourcesRecreated.Register(&RebuildAllDynamicFonts);
    GetDeviceEventCallbacks().deviceResourcesReleased.Register(&TextRenderingPrivate::FlushGenerators);
    AddFontUserRefreshFunction(&TextRenderingPrivate::FlushGenerators);
    // The cache's meshes go before the shutdown deletes every remaining object behind its back.
    GetEngineCallbackRegistry().beforeDestroyRemainingObjects.Register(&TextRenderingPrivate::FlushGenerators);
}

void CleanupTextRenderingModule()
{
    TextRendering::ITextRendering* module = GetTextRenderingModule();
    // Without a start-up before it, or on a second call, there is nothing to undo, and the shared
    // slots stay untouched.
    if (module == nullptr)
        return;
    GetEngineCallbackRegistry().beforeDestroyRemainingObjects.Unregister(&TextRenderingPrivate::FlushGenerators);
    RemoveFontUserRefreshFunction(&TextRenderingPrivate::FlushGenerators);
    GetDeviceEventCallbacks().deviceResourcesReleased.Unregister(&TextRenderingPrivate::FlushGenerators);
    GetDeviceEventCallbacks().deviceResourcesRecreated.Unregister(&RebuildAllDynamicFonts);
    GetGraphicsCleanupCallbacks().Unregister(&TextRenderingPrivate::FlushGenerators);
    GetPlayerLoopHooks().textRenderingUpdate = nullptr;
    SetTextRenderingModule(nullptr);
    // Removes only the access this module installs; one set by other code outlives the module.
    if (GetFontTextureAccess() == &GetTexture2DFontTextureAccess())
        SetFontTextureAccess(nullptr);
    // Flushed through the free function, since the published pointer is already null; the local
    // copy keeps the object reachable for the delete below.
    TextRenderingPrivate::FlushGenerators();
    KS_DELETE(module, MemoryLabel::Font);
}
