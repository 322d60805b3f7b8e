/*
 * Holds the one installed texture access as a bare pointer, replaced on each install and never
 * deleted here.
 */
#include "Runtime/TextRendering/FontTextureAccess.h"

namespace
{
IFontTextureAccess* s_Access = nullptr;
}

void SetFontTextureAccess(IFontTextureAccess* access)
{
    s_Access = access;
}

IFontTextureAccess* GetFontTextureAccess()
{
    return s_Access;
}
