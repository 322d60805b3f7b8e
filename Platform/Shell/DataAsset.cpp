#include "Platform/Shell/DataAsset.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shell
{
namespace
{
std::string RealPath(const std::string& path)
{
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr)
        return std::string();
    return resolved;
}
}

bool IsSafeAssetName(const std::string& name)
{
    if (name.empty() || name.front() == '/')
        return false;
    size_t start = 0;
    while (start <= name.size())
    {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        const std::string_view segment(name.data() + start, end - start);
        if (segment.empty() || segment == "." || segment == ".." ||
            segment.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos)
            return false;
        start = end + 1;
    }
    return true;
}

std::string CatalogFolderOfBundle(const std::string& bundlePath)
{
    if (!bundlePath.empty() && bundlePath.back() == '/')
        return bundlePath + "DataAssets";
    return bundlePath + "/DataAssets";
}

std::unique_ptr<DataAsset> DataAsset::Open(const std::string& catalogFolder, const std::string& name)
{
    if (!IsSafeAssetName(name))
        return nullptr;
    const std::string folder = RealPath(catalogFolder);
    if (folder.empty())
        return nullptr;
    const std::string file = RealPath(folder + "/" + name);
    // A link inside the catalog must not lead out of it.
    if (file.size() <= folder.size() || file.compare(0, folder.size(), folder) != 0 || file[folder.size()] != '/')
        return nullptr;

    const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return nullptr;
    struct stat status
    {
    };
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
    {
        close(descriptor);
        return nullptr;
    }
    return std::unique_ptr<DataAsset>(new DataAsset(descriptor, static_cast<uint64_t>(status.st_size)));
}

DataAsset::~DataAsset()
{
    close(m_Descriptor);
}

bool DataAsset::GetBytes(uint64_t offset, uint64_t count, void* buffer) const
{
    if (offset > m_Length || count > m_Length - offset)
        return false;
    auto* bytes = static_cast<char*>(buffer);
    uint64_t done = 0;
    while (done < count)
    {
        const ssize_t got = pread(m_Descriptor, bytes + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += static_cast<uint64_t>(got);
    }
    return true;
}
}
