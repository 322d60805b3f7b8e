/*
 * Runs an archive through the streaming converter piece by piece and collects what came of it. The
 * listener opens the output file when the header has been read; the fixed-size overload passes its
 * size on as a function.
 */
#include "Tests/Support/ArchiveConversionSupport.h"

#include "Tests/Support/FileSystemTestSupport.h"

#include <algorithm>

namespace kestrum::test
{
bool OutputOpeningListener::OnHeaderRead(ArchiveStorageConverter& converter, ArchiveStorageReader&)
{
    ++headerCalls;
    // A refusal skips OpenOutput altogether, and a failed opening also returns false.
    return !refuseHeader && converter.OpenOutput(m_Path.c_str(), m_Kind, 131072);
}

bool OutputOpeningListener::OnDirectoryRead(ArchiveStorageConverter&, ArchiveStorageReader&)
{
    ++directoryCalls;
    return true;
}

ConversionOutcome ConvertArchive(const std::string& input, uint32_t kind, size_t piece, bool threaded,
                                 const std::string& path)
{
    return ConvertArchive(
        input, kind, [piece] { return piece; }, threaded, path);
}

ConversionOutcome ConvertArchive(const std::string& input, uint32_t kind, const std::function<size_t()>& nextPiece,
                                 bool threaded, const std::string& path)
{
    OutputOpeningListener listener(path, kind);
    ConversionOutcome outcome;
    {
        // The inner scope destroys the converter before the output file is read back.
        ArchiveStorageConverter converter(&listener, threaded);
        for (size_t at = 0; at < input.size();)
        {
            // At least one byte keeps the loop moving, and the last piece is cut to fit: 10 bytes
            // in pieces of 4 go as 4, 4, 2.
            const size_t size = std::min(std::max<size_t>(nextPiece(), 1), input.size() - at);
            if (converter.FeedData(input.data() + at, size) == ArchiveConversionResult::kFailed)
                break;
            at += size;
        }
        // Finish also runs after a refused piece.
        outcome.finished = converter.Finish(outcome.crc);
    }
    outcome.output = ReadWholeFile(path);
    outcome.headerCalls = listener.headerCalls;
    outcome.directoryCalls = listener.directoryCalls;
    return outcome;
}
}
