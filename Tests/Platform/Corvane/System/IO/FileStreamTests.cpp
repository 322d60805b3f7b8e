/*
 * Reads real files through FileStream, following the position through reads, seeks and the end of
 * the file, then checks which exception class each kind of failed open or read gives. Files are
 * written with the standard library first, so the stream under test is not also the one that made
 * its input. Streams that open are closed by the tests themselves.
 */
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/IO/FileStream.h"
#include "Tests/Platform/Corvane/System/RaisedClass.h"
#include "Tests/Support/CorvaneTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"

#include <fstream>

namespace file_stream_tests
{
using kestrum::test::CorvaneTest;
using kestrum::test::RaisedClass;
using namespace System::IO;

class FileStreams : public CorvaneTest
{
protected:
    FileStream* OpenText(const std::string& name, const std::string& contents)
    {
        // The standard stream is a temporary and closes before FileStream opens the path, so the
        // contents are complete by then. Binary mode keeps the length equal to that of the string.
        const std::string path = m_Folder.Path() + "/" + name;
        std::ofstream(path, std::ios::binary) << contents;
        return FileStream::New(corvane::String::New(path.c_str()), FileMode::Open, FileAccess::Read, FileShare::Read);
    }

    kestrum::test::TemporaryFolder m_Folder;
};

TEST_F(FileStreams, ReadsSeeksAndReportsItsLengthAndPosition)
{
    FileStream* stream = OpenText("ten.txt", "0123456789");
    EXPECT_EQ(stream->get_Length(), 10);
    EXPECT_EQ(stream->get_Position(), 0) << "asking for the length does not move";
    auto* buffer = corvane::Array<uint8_t>::New(8);
    // Offset 2 applies to the buffer and not the file: bytes 0 to 3 of the file land at indexes 2
    // to 5.
    EXPECT_EQ(stream->Read(buffer, 2, 4), 4);
    EXPECT_EQ((*buffer)[2], '0');
    EXPECT_EQ((*buffer)[5], '3');
    // Seek returns the new absolute position, 10 - 2 = 8, which leaves two bytes for the next
    // read.
    EXPECT_EQ(stream->Seek(-2, SeekOrigin::End), 8);
    EXPECT_EQ(stream->Read(buffer, 0, 8), 2) << "only what is left";
    EXPECT_EQ((*buffer)[1], '9');
    EXPECT_EQ(stream->Read(buffer, 0, 8), 0) << "at the end";
    stream->set_Position(1);
    EXPECT_EQ(stream->Read(buffer, 0, 1), 1);
    EXPECT_EQ((*buffer)[0], '1');
    stream->Close();
    // A second Close must do nothing, while reading after it raises.
    stream->Close();
    EXPECT_EQ(RaisedClass([&] { stream->Read(buffer, 0, 1); }), "ObjectDisposedException");
}

TEST_F(FileStreams, RefusesWhatItCannotOpenOrReadWithTheFileErrors)
{
    const std::string missing = m_Folder.Path() + "/missing.txt";
    const std::string underFile = m_Folder.Path() + "/plain.txt/inner.txt";
    std::ofstream(m_Folder.Path() + "/plain.txt") << "x";
    auto open = [](const std::string& path) {
        FileStream::New(corvane::String::New(path.c_str()), FileMode::Open, FileAccess::Read, FileShare::Read);
    };
    EXPECT_EQ(RaisedClass([&] { open(missing); }), "FileNotFoundException");
    // A parent that is a plain file counts as a missing folder, unlike a missing last part, which
    // is a missing file.
    EXPECT_EQ(RaisedClass([&] { open(underFile); }), "DirectoryNotFoundException");
    EXPECT_EQ(RaisedClass([&] { open(""); }), "ArgumentException");
    EXPECT_EQ(RaisedClass([&] { FileStream::New(nullptr, FileMode::Open, FileAccess::Read, FileShare::Read); }),
              "ArgumentNullException");
    // A folder opens but cannot be read.
    FileStream* folder = FileStream::New(corvane::String::New(m_Folder.Path().c_str()), FileMode::Open,
                                         FileAccess::Read, FileShare::Read);
    auto* buffer = corvane::Array<uint8_t>::New(4);
    EXPECT_EQ(RaisedClass([&] { folder->Read(buffer, 0, 4); }), "IOException");
    // Offset 2 plus count 4 is 6, past the four-byte buffer. The range is checked before the
    // folder is read, or this would be an IOException as above.
    EXPECT_EQ(RaisedClass([&] { folder->Read(buffer, 2, 4); }), "ArgumentOutOfRangeException");
    folder->Close();
}
}
