/*
 * Checks that an exclusive write creates a file with the given permission bits and refuses a path
 * that is already taken, and that deleting is harmless when nothing is there. Results are read
 * back through the standard library and stat, independently of the File class. After each refusal
 * of a taken path the old contents are read again, since raising the right class would not show
 * that the bytes survived.
 */
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/IO/File.h"
#include "Tests/Platform/Corvane/System/RaisedClass.h"
#include "Tests/Support/CorvaneTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace file_write_delete_tests
{
using kestrum::test::CorvaneTest;
using kestrum::test::RaisedClass;
using namespace System::IO;

corvane::String* FilePathText(const std::string& text)
{
    return corvane::String::New(text.c_str());
}

corvane::Array<uint8_t>* BytesOfText(const char* text)
{
    // The length leaves out the terminating zero, so the file holds just the visible characters.
    auto* bytes = corvane::Array<uint8_t>::New(static_cast<int64_t>(std::strlen(text)));
    std::memcpy(bytes->Data(), text, bytes->GetLength());
    return bytes;
}

std::string ContentsOf(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class FileWriteAndDelete : public CorvaneTest
{
protected:
    std::string PathIn(const char* name) const { return m_Folder.Path() + "/" + name; }
    kestrum::test::TemporaryFolder m_Folder;
};

TEST_F(FileWriteAndDelete, AnExclusiveWriteMakesANewFileWithTheModeAndNeverTouchesAnExistingOne)
{
    const std::string path = PathIn("picture.png");
    File::WriteAllBytesExclusive(FilePathText(path), BytesOfText("new bytes"), 0600);
    EXPECT_EQ(ContentsOf(path), "new bytes");
    // The word struct is needed because a function named stat hides the type; the empty braces
    // zero the fields.
    struct stat info
    {
    };
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // st_mode also carries the file type, so the mask keeps just the nine permission bits.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    EXPECT_EQ(RaisedClass([&] { File::WriteAllBytesExclusive(FilePathText(path), BytesOfText("other"), 0600); }),
              "IOException");
    EXPECT_EQ(ContentsOf(path), "new bytes");

    // A link planted at the path is not followed: its target keeps its bytes.
    const std::string target = PathIn("target");
    std::ofstream(target) << "kept";
    const std::string link = PathIn("link.png");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    // The link itself occupies the path, so the write is refused as it is for a plain file.
    EXPECT_EQ(RaisedClass([&] { File::WriteAllBytesExclusive(FilePathText(link), BytesOfText("other"), 0600); }),
              "IOException");
    EXPECT_EQ(ContentsOf(target), "kept");

    // The parent "no" does not exist, and the write does not create it.
    EXPECT_EQ(
        RaisedClass([&] { File::WriteAllBytesExclusive(FilePathText(PathIn("no/folder")), BytesOfText("x"), 0600); }),
        "DirectoryNotFoundException");
    EXPECT_EQ(RaisedClass([&] { File::WriteAllBytesExclusive(FilePathText(PathIn("x")), nullptr, 0600); }),
              "ArgumentNullException");
}

TEST_F(FileWriteAndDelete, DeleteRemovesAFileAndAMissingOneIsNoError)
{
    const std::string path = PathIn("gone.png");
    std::ofstream(path) << "x";
    File::Delete(FilePathText(path));
    EXPECT_FALSE(File::Exists(FilePathText(path)));
    // The file is already gone, so this second call is the case of a missing one and must not
    // raise.
    File::Delete(FilePathText(path));
    // A folder is refused with an exception, unlike a missing file.
    EXPECT_EQ(RaisedClass([&] { File::Delete(FilePathText(m_Folder.Path())); }), "IOException");
    EXPECT_EQ(RaisedClass([] { File::Delete(nullptr); }), "ArgumentNullException");
}
}
