/*
 * Exercises joining paths, creating and listing folders, and random file names against a real
 * temporary folder. The fixture owns that folder, and the tests build absolute paths below it, so
 * they don't depend on the working directory. Failures are compared by the name of the raised
 * class, which tells a bad argument from a refusal by the file system.
 */
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/IO/Directory.h"
#include "Platform/Corvane/System/IO/Path.h"
#include "Tests/Platform/Corvane/System/RaisedClass.h"
#include "Tests/Support/CorvaneTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"

#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace directory_and_path_tests
{
using kestrum::test::CorvaneTest;
using kestrum::test::RaisedClass;
using namespace System::IO;

corvane::String* Text(const std::string& text)
{
    return corvane::String::New(text.c_str());
}

class DirectoryAndPath : public CorvaneTest
{
protected:
    // The test framework makes a new fixture object for each test, so files left by one test are
    // not found in the folder of another.
    kestrum::test::TemporaryFolder m_Folder;
};

TEST_F(DirectoryAndPath, CombineJoinsOnceAndLetsAnAbsoluteOrEmptyPartDecide)
{
    struct Case
    {
        const char* first;
        const char* second;
        const char* joined;
    };
    // A separator is added when the first part lacks one, so "/data" and "/data/" give the same
    // result. An absolute second part replaces the first, and an empty part leaves the other
    // unchanged, with no separator added.
    const Case cases[] = {
        {"/data", "log", "/data/log"}, {"/data/", "log", "/data/log"}, {"/data", "/abs", "/abs"}, {"", "log", "log"},
        {"/data", "", "/data"},        {"a", "b/c", "a/b/c"},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(Path::Combine(Text(entry.first), Text(entry.second))->ToUtf8(), entry.joined);
    EXPECT_EQ(RaisedClass([] { Path::Combine(nullptr, Text("x")); }), "ArgumentNullException");
    EXPECT_EQ(RaisedClass([] { Path::Combine(Text("x"), nullptr); }), "ArgumentNullException");
}

TEST_F(DirectoryAndPath, CreateMakesTheMissingParentsAndAnExistingOneIsNoError)
{
    // The trailing slash is deliberate: it must not count as one more, empty, folder name.
    const std::string deep = m_Folder.Path() + "/a/b/c/";
    EXPECT_FALSE(Directory::Exists(Text(deep)));
    Directory::CreateDirectory(Text(deep));
    Directory::CreateDirectory(Text(deep));
    EXPECT_TRUE(Directory::Exists(Text(deep)));
    EXPECT_TRUE(Directory::Exists(Text(m_Folder.Path() + "/a/b")));
}

TEST_F(DirectoryAndPath, AFileInTheWayAndBadPathsAreRefused)
{
    const std::string file = m_Folder.Path() + "/plain";
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // next call looks at it.
    std::ofstream(file) << "x";
    EXPECT_FALSE(Directory::Exists(Text(file)));
    EXPECT_EQ(RaisedClass([&] { Directory::CreateDirectory(Text(file)); }), "IOException");
    // Here the plain file stands where a parent folder is needed, and the class is the same as
    // when it is the last part.
    EXPECT_EQ(RaisedClass([&] { Directory::CreateDirectory(Text(file + "/below")); }), "IOException");
    EXPECT_EQ(RaisedClass([] { Directory::CreateDirectory(Text("  ")); }), "ArgumentException");
    EXPECT_EQ(RaisedClass([] { Directory::CreateDirectory(nullptr); }), "ArgumentNullException");
    // Exists answers false for null and empty paths, where CreateDirectory raises for null and
    // blank ones.
    EXPECT_FALSE(Directory::Exists(nullptr));
    EXPECT_FALSE(Directory::Exists(Text("")));
    // Root ignores permission bits, so the refusal can be seen only as another user.
    if (geteuid() != 0)
    {
        const std::string locked = m_Folder.Path() + "/locked";
        // Mode 0500 lets the owner list and enter the folder but not add entries to it.
        ASSERT_EQ(mkdir(locked.c_str(), 0500), 0);
        EXPECT_EQ(RaisedClass([&] { Directory::CreateDirectory(Text(locked + "/x")); }), "UnauthorizedAccessException");
    }
}
}

namespace directory_and_path_tests
{
TEST_F(DirectoryAndPath, GetFilesListsTheMatchingPlainFilesOfTheFolderSortedByName)
{
    const std::string folder = m_Folder.Path();
    // Of these names, two fit "share-*.png": share-c.txt has the wrong ending, and other.png and
    // the dotted name have the wrong start. They are created out of order so that the result shows
    // the sorting.
    for (const char* name : {"share-b.png", "share-a.png", "share-c.txt", "other.png", ".share-hidden.png"})
        std::ofstream(folder + "/" + name) << "x";
    mkdir((folder + "/share-folder.png").c_str(), 0700);
    // The folder and this link both fit the pattern by name, yet neither may be listed, even
    // though the link leads to a plain file.
    symlink((folder + "/other.png").c_str(), (folder + "/share-link.png").c_str());
    corvane::Array<corvane::String*>* files = Directory::GetFiles(Text(folder), Text("share-*.png"));
    std::vector<std::string> paths;
    for (corvane::String* path : *files)
        paths.push_back(path->ToUtf8());
    EXPECT_EQ(paths, (std::vector<std::string>{folder + "/share-a.png", folder + "/share-b.png"}));
    // No match gives an empty array, while a missing folder raises.
    EXPECT_EQ(Directory::GetFiles(Text(folder), Text("none-*"))->get_Length(), 0);
    EXPECT_EQ(RaisedClass([&] { Directory::GetFiles(Text(folder + "/missing"), Text("*")); }),
              "DirectoryNotFoundException");
    EXPECT_EQ(RaisedClass([] { Directory::GetFiles(nullptr, Text("*")); }), "ArgumentNullException");
}

TEST_F(DirectoryAndPath, RandomFileNamesAreEightDotThreeAndDoNotRepeat)
{
    std::set<std::string> names;
    for (int i = 0; i < 200; ++i)
    {
        const std::string name = Path::GetRandomFileName()->ToUtf8();
        // Eight characters, a dot and three more make 12. This one is an ASSERT because the next
        // line indexes into the name.
        ASSERT_EQ(name.size(), 12u) << name;
        EXPECT_EQ(name[8], '.');
        // The 26 letters and the digits 0 to 5 make an alphabet of 32, so 6 to 9 must not appear.
        EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz012345."), std::string::npos) << name;
        names.insert(name);
    }
    // The set drops duplicates, so 200 entries mean that no name came twice.
    EXPECT_EQ(names.size(), 200u);
}
}
