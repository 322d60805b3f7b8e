#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace shell
{
// A data asset of the application's asset catalog. On this host the catalog is the bundle folder
// "DataAssets/" and the asset named "a/b" is the regular file "DataAssets/a/b" in it. An asset is
// opened read-only and holds its file open until it is destroyed; reads do not move a shared position,
// so one asset may serve several readers.
class DataAsset
{
public:
    // The asset of the name in the catalog folder; null when there is none, when the name is unsafe
    // (see IsSafeAssetName) or when the file found lies outside the folder (through a link).
    static std::unique_ptr<DataAsset> Open(const std::string& catalogFolder, const std::string& name);
    ~DataAsset();
    DataAsset(const DataAsset&) = delete;
    DataAsset& operator=(const DataAsset&) = delete;

    uint64_t GetLength() const { return m_Length; }
    // Copies count bytes from the offset; false unless all of them could be read.
    bool GetBytes(uint64_t offset, uint64_t count, void* buffer) const;

private:
    DataAsset(int descriptor, uint64_t length) : m_Descriptor(descriptor), m_Length(length) {}

    int m_Descriptor;
    uint64_t m_Length;
};

// A name that can only lead into the catalog: not empty, relative, no "." or ".." segment, no empty
// segment, no backslash and no NUL within its length.
bool IsSafeAssetName(const std::string& name);

// The catalog folder of a bundle: "<bundle>/DataAssets".
std::string CatalogFolderOfBundle(const std::string& bundlePath);
}
