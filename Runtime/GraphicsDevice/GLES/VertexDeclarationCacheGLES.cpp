/*
 * Creates and frees the declarations the base cache asks for, with KS_NEW and KS_DELETE on the
 * same memory label and a cast back to the concrete type.
 */
#include "Runtime/GraphicsDevice/GLES/VertexDeclarationCacheGLES.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"

VertexDeclaration* VertexDeclarationCacheGLES::CreateVertexDeclaration(const VertexChannelsLayout& layout)
{
    return KS_NEW(VertexDeclarationGLES, MemoryLabel::GfxDevice)(layout);
}

void VertexDeclarationCacheGLES::DestroyVertexDeclaration(VertexDeclaration* declaration)
{
    if (declaration != nullptr)
        KS_DELETE(static_cast<VertexDeclarationGLES*>(declaration), MemoryLabel::GfxDevice);
}
