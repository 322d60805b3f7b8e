#pragma once

#include "Platform/Substance/SubstanceKit.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

class IDiskCacheFolders;
class SubstanceSystem;
struct ProceduralMaterialData;
struct ProceduralOutputInfo;

// Generated outputs of caching materials on disk: one folder per material in the bundle cache,
// one file per output with a 20-byte header and one LZ4 block. Worker thread.
constexpr uint32_t kSubstanceCacheMagic = 0xF0000D01;
constexpr size_t kSubstanceCacheHeaderSize = 20;

// True when every output with a texture was loaded into the system's current results.
bool LoadOutputsFromCache(SubstanceSystem& system, ProceduralMaterialData& data, std::set<uint32_t>& cached);
void SaveOutputsToCache(SubstanceSystem& system, ProceduralMaterialData& data,
                        const std::map<int32_t, substance::OutputTexture>& results, const std::set<uint32_t>& cached);
bool ReadCacheFile(SubstanceSystem& system, std::string& path, std::map<int32_t, substance::OutputTexture>& entries,
                   const std::string& folder, const ProceduralOutputInfo& output, bool checkOnly);
bool WriteCacheFile(IDiskCacheFolders& cache, std::string& path, const std::string& folder,
                    const ProceduralOutputInfo& output, const substance::OutputTexture& pixels);
// The material's folder below the cache (made when missing); "" without a cache.
std::string GetCacheFolder(SubstanceSystem& system, const ProceduralMaterialData& data);
// The hash's 16 bytes as unsigned decimal numbers, one after another.
std::string GetCacheFolderName(const ProceduralMaterialData& data);
std::string GetCacheFileName(const ProceduralOutputInfo& output);
