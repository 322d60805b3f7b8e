#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/IO/Directory.h"
#include "Platform/Corvane/System/IO/Path.h"
#include "Tests/Platform/Corvane/System/RaisedClass.h"
#include "Tests/Support/CorvaneTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"

#include <fstream>
#include <sys/stat.h>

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
    std::ofstream(file) << "x";
    EXPECT_FALSE(Directory::Exists(Text(file)));
    EXPECT_EQ(RaisedClass([&] { Directory::CreateDirectory(Text(file)); }), "IOException");
    EXPECT_EQ(RaisedClass([&] { Directory::CreateDirectory(Text(file + "/below")); }), "IOException");
    EXPECT_EQ(RaisedClass([] { Directory::CreateDirectory(Text("  ")); }), "ArgumentException");
    EXPECT_EQ(RaisedClass([] { Directory::CreateDirectory(nullptr); }), "ArgumentNullException");
    EXPECT_FALSE(Directory::Exists(nullptr));
    EXPECT_FALSE(Directory::Exists(Text("")));
    if (geteuid() != 0)
    {
        const std::string locked = m_Folder.Path() + "/locked";
        ASSERT_EQ(mkdir(locked.c_str(), 0500), 0);
        EXPECT_EQ(RaisedClass([&] { Directory::CreateDirectory(Text(locked + "/x")); }), "UnauthorizedAccessException");
    }
}
}
