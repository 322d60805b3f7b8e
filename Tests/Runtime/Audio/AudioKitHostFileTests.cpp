// The file layer the engine gives the audio kit: whatever mix of seeks and reads of any size the
// kit makes, each read hands back the file's bytes at the position, stops at the end of the file and
// says so.

#include "Runtime/Audio/AudioKitHostCallbacks.h"
#include "Tests/Support/FileSystemTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using kestrum::test::WriteWholeFile;

class AudioKitHostFileTest : public kestrum::test::FileSystemTestBase
{
protected:
    // Bytes that differ from their neighbours and from those a window's length away.
    static std::string Pattern(size_t size)
    {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
        return bytes;
    }
};

TEST_F(AudioKitHostFileTest, ReadsHandBackTheBytesAtThePositionWhateverTheSeeksAndSizes)
{
    const std::string contents = Pattern(100000);
    WriteWholeFile(PathIn("clip.resS"), contents);
    void* handle = nullptr;
    unsigned int fileSize = 0;
    ASSERT_EQ(AudioKitFileOpen(PathIn("clip.resS").c_str(), 0, &fileSize, &handle, nullptr), akit::kOk);
    EXPECT_EQ(fileSize, contents.size());

    // seek: -1 reads on from where the last read stopped.
    const struct
    {
        long long seek;
        unsigned int size;
    } steps[] = {
        {0, 12},        // a header
        {-1, 4},        // on from it
        {0, 36},        // back over it
        {32760, 16},    // across the end of what was read in one go
        {-1, 40000},    // larger than that
        {1000, 31000},  // back before everything read since
        {-1, 0},        // nothing
        {99990, 20},    // past the end of the file
        {-1, 5},        // at the end
        {200000, 1},    // beyond the end
        {65536, 32768}, // exactly the size read in one go
        {98304, 2000},  // the last, shorter piece
        {12, 99988},    // everything after the header at once
    };
    size_t position = 0;
    for (const auto& step : steps)
    {
        if (step.seek >= 0)
        {
            ASSERT_EQ(AudioKitFileSeek(handle, static_cast<unsigned int>(step.seek), nullptr), akit::kOk);
            position = static_cast<size_t>(step.seek);
        }
        SCOPED_TRACE(std::to_string(position) + " + " + std::to_string(step.size));
        std::vector<char> buffer(step.size + 1, '#');
        unsigned int got = 12345;
        const akit::Result result = AudioKitFileRead(handle, buffer.data(), step.size, &got, nullptr);
        const size_t expected =
            position < contents.size() ? std::min<size_t>(step.size, contents.size() - position) : 0;
        EXPECT_EQ(got, expected);
        EXPECT_EQ(result, expected < step.size ? akit::kErrFileEof : akit::kOk);
        if (expected != 0)
            EXPECT_EQ(std::string(buffer.data(), got), contents.substr(position, expected));
        // Nothing is written past what was read.
        EXPECT_EQ(buffer[got], '#');
        position += got;
    }
    EXPECT_EQ(AudioKitFileClose(handle, nullptr), akit::kOk);
}

TEST_F(AudioKitHostFileTest, MissingFilesEmptyFilesAndNoHandleAreRefused)
{
    void* handle = nullptr;
    unsigned int fileSize = 7;
    EXPECT_EQ(AudioKitFileOpen(PathIn("missing").c_str(), 0, &fileSize, &handle, nullptr), akit::kErrFileNotFound);
    EXPECT_EQ(handle, nullptr);

    WriteWholeFile(PathIn("empty"), "");
    ASSERT_EQ(AudioKitFileOpen(PathIn("empty").c_str(), 0, &fileSize, &handle, nullptr), akit::kOk);
    EXPECT_EQ(fileSize, 0u);
    char byte = '#';
    unsigned int got = 1;
    EXPECT_EQ(AudioKitFileRead(handle, &byte, 1, &got, nullptr), akit::kErrFileEof);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(byte, '#');
    EXPECT_EQ(AudioKitFileClose(handle, nullptr), akit::kOk);

    EXPECT_EQ(AudioKitFileRead(nullptr, &byte, 1, &got, nullptr), akit::kErrInvalidHandle);
    EXPECT_EQ(AudioKitFileSeek(nullptr, 0, nullptr), akit::kErrInvalidHandle);
    EXPECT_EQ(AudioKitFileClose(nullptr, nullptr), akit::kErrFileBad);
}
}
