/*
 * Turns a data hash into a relative file name, opens that name below a GI folder, and parses the
 * chart map from a stream. Name building touches no file; the caller passes its result on to the
 * open step together with the folder. An archive folder gets a second try in a sibling location
 * before the open counts as failed. The chart map takes on new contents only at the end of a
 * successful read.
 */
#include "Runtime/GI/Enlighten/GIDataFiles.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/FileSystems/FileAccessor.h"
#include "Runtime/FileSystems/FileOperations.h"

#include <algorithm>

namespace
{
constexpr std::string_view kArchivePrefix = "archive:/";

bool OpenJoined(FileAccessor& file, std::string_view folder, std::string_view relativeName)
{
    std::string path = AppendPathName(folder, relativeName);
    if (!IsAbsolutePath(path.c_str()))
        path = PathToAbsolutePath(path.c_str());
    return file.Open(path.c_str(), kReadPermission, 0);
}
}

std::string GIDataFileName(const Hash128& dataHash, std::string_view kindWithSuffix)
{
    std::string digits = FormatHash128(dataHash);
    std::string name = AppendPathName(digits.substr(0, 2), digits);
    return AppendPathNameExtension(name, kindWithSuffix);
}

const char* PlatformName(int index)
{
    static const char* const kNames[] = {"ref", "sse", "nil", "ps3", "nil", "neo"};
    // This test has to come before the range check, which would turn -1 into "nil".
    if (index == -1)
        return "neo";
    if (index < 0 || index >= static_cast<int>(std::size(kNames)))
        return "nil";
    return kNames[index];
}

bool OpenGIFile(FileAccessor& file, std::string_view folder, std::string_view relativeName, bool silent)
{
    bool opened = OpenJoined(file, folder, relativeName);
    // substr clamps to the folder's length, so a folder shorter than the prefix simply compares
    // unequal.
    if (!opened && folder.substr(0, kArchivePrefix.size()) == kArchivePrefix)
    {
        // For "archive:/a/GI/s" the two parent steps give "archive:/a", and the second try looks
        // in "archive:/a/Lightmaps".
        std::string lightmaps = AppendPathName(GetParentFolder(GetParentFolder(folder)), "Lightmaps");
        opened = OpenJoined(file, lightmaps, relativeName);
    }
    if (!opened && !silent)
        ErrorStringF("Failed opening GI file: '%s'.\n", std::string(relativeName).c_str());
    return opened;
}

bool ChartMap::Read(gikit::Stream& stream)
{
    int32_t width = 0;
    int32_t height = 0;
    if (stream.Read(&width, sizeof(width), 1) != 1 || stream.Read(&height, sizeof(height), 1) != 1)
        return false;
    if (width < 0 || height < 0)
        return false;
    if (width == 0 || height == 0)
    {
        m_Texels.clear();
        m_Width = width;
        m_Height = height;
        return true;
    }
    // The entries are taken in pieces as the stream delivers them, so a corrupt size cannot make
    // the map allocate far beyond the file.
    constexpr size_t kPieceEntries = 16 * 1024;
    // The product is taken in 64 bits, as 65536 x 65536 would already overflow 32.
    uint64_t count = uint64_t(width) * uint64_t(height);
    std::vector<int32_t> texels;
    while (texels.size() < count)
    {
        // The last piece is cut to what remains: 200 x 100 texels are read as 16384 and then 3616
        // entries.
        size_t piece = static_cast<size_t>(std::min<uint64_t>(kPieceEntries, count - texels.size()));
        size_t start = texels.size();
        texels.resize(start + piece);
        if (stream.Read(texels.data() + start, sizeof(int32_t), piece) != piece)
            return false;
    }
    m_Texels.swap(texels);
    m_Width = width;
    m_Height = height;
    return true;
}
