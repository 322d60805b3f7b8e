#pragma once

#include "Runtime/Interfaces/IDiskCacheFolders.h"

class Cache;

// Cache folders of other content kept in a bundle cache, with its index files, eviction and
// in-use marks.
class BundleCacheFolders final : public IDiskCacheFolders
{
public:
    explicit BundleCacheFolders(Cache& cache) : m_Cache(cache) {}

    std::string GetFolderPath(const std::string& name, bool create) override;
    bool ReadFolderIndex(const std::string& folder, std::vector<std::string>& files) override;
    bool WriteFolderIndex(const std::string& folder, const std::vector<std::string>& files, int64_t time) override;
    int64_t GetTimeNow() override;
    void MarkFolderUsed(const std::string& folder, int64_t time) override;
    void RegisterFolder(const std::string& folder, int64_t size) override;
    bool ReserveSpace(uint64_t bytes) override;
    void DeleteFolder(const std::string& folder) override;
    void HoldFolder(const std::string& folder, bool held) override;

private:
    Cache& m_Cache;
};
