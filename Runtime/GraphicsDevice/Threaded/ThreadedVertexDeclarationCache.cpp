/*
 * Makes and frees the main thread's proxies for the base cache. A new proxy ignores the layout and
 * starts with no real declaration behind it.
 */
#include "Runtime/GraphicsDevice/Threaded/ThreadedVertexDeclarationCache.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"

VertexDeclaration* ThreadedVertexDeclarationCache::CreateVertexDeclaration(const VertexChannelsLayout&)
{
    return KS_NEW_ALIGNED(ThreadedVertexDeclaration, MemoryLabel::GfxThread, 16)();
}

void ThreadedVertexDeclarationCache::DestroyVertexDeclaration(VertexDeclaration* declaration)
{
    // The cast reaches the proxy type that CreateVertexDeclaration allocated, under the same
    // memory label.
    if (declaration != nullptr)
        KS_DELETE(static_cast<ThreadedVertexDeclaration*>(declaration), MemoryLabel::GfxThread);
}
