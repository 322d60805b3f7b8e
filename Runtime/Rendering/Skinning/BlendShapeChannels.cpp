/*
 * Answers index, name and hash queries by walking a mesh's channel array from the start, so among
 * duplicates the lowest index wins. A null stored name counts as an empty string in both name
 * functions.
 */
#include "Runtime/Rendering/Skinning/BlendShapeChannels.h"

#include "Runtime/Rendering/Mesh/BlendShapeData.h"

#include <cstring>

const char* GetBlendShapeChannelName(const BlendShapeData& data, int32_t index)
{
    if (index < 0 || size_t(index) >= data.channels.size())
        return "";
    const char* name = data.channels[index].name.GetText();
    return name != nullptr ? name : "";
}

int32_t FindBlendShapeChannelIndex(const BlendShapeData& data, const char* name)
{
    for (size_t i = 0; i < data.channels.size(); ++i)
    {
        const char* channel = data.channels[i].name.GetText();
        if (std::strcmp(channel != nullptr ? channel : "", name) == 0)
            return int32_t(i);
    }
    return -1;
}

int32_t FindBlendShapeChannelByHash(const BlendShapeData& data, uint32_t hash)
{
    // Only hashes are compared, so different names sharing one hash resolve to the earlier
    // channel.
    for (size_t i = 0; i < data.channels.size(); ++i)
        if (data.channels[i].nameHash == hash)
            return int32_t(i);
    return -1;
}
