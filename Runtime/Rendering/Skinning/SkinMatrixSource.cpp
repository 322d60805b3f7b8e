/*
 * Holds the single installed source pointer; installing another returns the previous one, so a
 * caller can restore it.
 */
#include "Runtime/Rendering/Skinning/SkinMatrixSource.h"

namespace
{
SkinMatrixSource* s_Source = nullptr;
}

SkinMatrixSource* GetSkinMatrixSource()
{
    return s_Source;
}

SkinMatrixSource* SetSkinMatrixSource(SkinMatrixSource* source)
{
    SkinMatrixSource* previous = s_Source;
    s_Source = source;
    return previous;
}
