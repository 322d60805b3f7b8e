#pragma once

#include "Platform/Enlighten/KitStream.h"
#include "Runtime/CoreServices/Hashing/Hash128.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class FileAccessor;

// The precomputed GI data of a system or probe set lies next to its scene, one file per kind, in
// <scene folder>/GI/<scene name>/<first two hex digits>/<32 hex digits>.<kind>[.<platform>].

// "00/000102030405060708090a0b0c0d0e0f.rsc.neo" for the hash of bytes 0..15 and kind "rsc.neo".
std::string GIDataFileName(const Hash128& dataHash, std::string_view kindWithSuffix);

// The name of a data platform of the kit: 0 "ref", 1 "sse", 2 "nil", 3 "ps3", 4 "nil", 5 "neo";
// -1, the platform of this build, is "neo"; anything else "nil".
const char* PlatformName(int index);

// Opens folder/relativeName for reading. Scenes read from an archive keep their GI data in the
// archive's "Lightmaps" folder two levels up, which is tried next. Unless silent, a file found in
// neither place is logged.
bool OpenGIFile(FileAccessor& file, std::string_view folder, std::string_view relativeName, bool silent);

// The chart of each texel of a system's albedo image: texels of one value belong to one chart.
class ChartMap
{
public:
    // Width and height, then one 4-byte entry per texel. A zero side succeeds with no texels; a
    // negative side or a size the stream cannot back fails and leaves the map as it was.
    bool Read(gikit::Stream& stream);

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    const std::vector<int32_t>& GetTexels() const { return m_Texels; }

private:
    std::vector<int32_t> m_Texels;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
};
