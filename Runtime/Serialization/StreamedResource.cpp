#include "Runtime/Serialization/StreamedResource.h"

#include "Runtime/Serialization/StreamingInfo.h"

bool StreamedResource::ResolveSourcePath(const char* owningFilePath, CoreString& resolved) const
{
    return ResolveStreamedDataPath(owningFilePath, m_Source.c_str(), resolved);
}
