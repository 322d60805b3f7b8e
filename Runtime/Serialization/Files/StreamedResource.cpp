/*
 * Hands the stored path to ResolveStreamedDataPath, so offset and size play no part.
 */
#include "Runtime/Serialization/Files/StreamedResource.h"

#include "Runtime/Serialization/Files/StreamingInfo.h"

bool StreamedResource::ResolveSourcePath(const char* owningFilePath, CoreString& resolved) const
{
    return ResolveStreamedDataPath(owningFilePath, m_Source.c_str(), resolved);
}
