#pragma once

#include "Runtime/FileSystems/Archive/ArchiveStorageConverter.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kestrum::test
{
// Opens the output in its header call, as a bundle download does, and counts the calls.
class OutputOpeningListener final : public IArchiveStorageConverterListener
{
public:
    OutputOpeningListener(std::string path, uint32_t kind) : m_Path(std::move(path)), m_Kind(kind) {}

    bool OnHeaderRead(ArchiveStorageConverter& converter, ArchiveStorageReader& reader) override;
    bool OnDirectoryRead(ArchiveStorageConverter& converter, ArchiveStorageReader& reader) override;

    int headerCalls = 0;
    int directoryCalls = 0;
    // Refuse the header instead of opening the output.
    bool refuseHeader = false;

private:
    std::string m_Path;
    uint32_t m_Kind;
};

struct ConversionOutcome
{
    bool finished = false;
    uint32_t crc = 0;
    // The output file's bytes.
    std::string output;
    int headerCalls = 0;
    int directoryCalls = 0;
};

// Feeds the input in pieces of the given size (stopping at the first refused piece), finishes and
// reads back the output written to the path.
ConversionOutcome ConvertArchive(const std::string& input, uint32_t kind, size_t piece, bool threaded,
                                 const std::string& path);
// The same with each piece's size asked for in turn (sizes of 0 count as 1).
ConversionOutcome ConvertArchive(const std::string& input, uint32_t kind, const std::function<size_t()>& nextPiece,
                                 bool threaded, const std::string& path);
}
