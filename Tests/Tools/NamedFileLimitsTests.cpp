// The files a description is read from: each is a regular file of bounded size inside the
// description's folder tree, holding text without NUL bytes or a partial byte-order mark, nested no
// deeper than the builder's limit; anything else is refused with one line naming the file, exit
// status 1 and nothing left behind.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SceneLanguageBuilds.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using kestrum::test::BuildDescription;
using kestrum::test::Built;
using kestrum::test::TemporaryFolder;

// Exactly 32 bytes long, which the NUL row relies on: a NUL put right after this text sits at
// offset 32, the "byte 32" of the expected line.
constexpr char kEmptyScene[] = R"({"scenes": ["a"], "objects": []})";

// The climb from the folder to the root of the file system.
std::string ClimbToRoot(const std::string& folder)
{
    // One "../" for each slash: "/tmp/x" has two and gives "../../", which leads from that folder
    // to "/". This needs an absolute path; a step too many does no harm, since ".." at the root
    // stays at the root.
    std::string climb;
    for (char c : folder)
        climb += c == '/' ? "../" : "";
    return climb;
}

TEST(NamedFileLimitsTest, FilesThatAreNoTextOfBoundedSizeAreRefusedWithTheirPath)
{
    // What a row puts at the path "named" before the build. Rows with kNothing need no such file:
    // their fault lies in the description's own bytes or in a device that already exists.
    enum class Make
    {
        kNothing,
        kFolder,
        kPipe,
        kHugeFile,
        kDeepLayer
    };
    const struct
    {
        const char* name;
        Make make;
        std::string description; // "ROOT" stands for the climb to the root
        std::string file;        // the file the line names, beside the description
        // The rest of the line after the path, up to its newline.
        std::string reason;
    } rows[] = {
        {"a device", Make::kNothing, R"({"scenes": ["a", {"name": "b", "file": "ROOTdev/zero"}], "objects": []})",
         "ROOTdev/zero", "is not a regular file"},
        {"a folder", Make::kFolder, R"({"scenes": ["a", {"name": "b", "file": "named"}], "objects": []})", "named",
         "is not a regular file"},
        {"a pipe", Make::kPipe, R"({"scenes": ["a", {"name": "b", "file": "named"}], "objects": []})", "named",
         "is not a regular file"},
        {"a file past the size limit", Make::kHugeFile, R"({"scenes": ["a"], "objects": [], "gameData": "named"})",
         "named", "is 33554433 bytes, more than the 33554432 a named file may have"},
        {"a layer nested a hundred thousand deep", Make::kDeepLayer,
         R"({"scenes": ["a"], "objects": [], "gameConfig": "config.json", "gameConfigLayers": ["named"]})", "named",
         "the layer: the description nests deeper than 64 levels"},
        {"a partial byte-order mark", Make::kNothing, std::string("\xEF\xBB") + kEmptyScene, "scene.json",
         "byte 0: a partial byte-order mark; a description is UTF-8 text"},
        {"a NUL byte", Make::kNothing, std::string(kEmptyScene) + std::string(1, '\0') + "{}", "scene.json",
         "byte 32: a NUL byte; a description is text without them"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A new folder for each row, so neither "named" nor a build's output carries over into the
        // next row's checks.
        TemporaryFolder folder;
        const std::string named = folder.Path() + "/named";
        switch (row.make)
        {
        case Make::kNothing: break;
        case Make::kFolder: ASSERT_EQ(mkdir(named.c_str(), 0755), 0); break;
        // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the
        // run instead of failing it.
        case Make::kPipe: ASSERT_EQ(mkfifo(named.c_str(), 0644), 0); break;
        case Make::kHugeFile:
            kestrum::test::WriteWholeFile(named, "");
            // Grows the empty file to 33554433 bytes, one past the limit, without writing them
            // out. The added bytes read as NULs, yet the row expects the size to be the reason
            // given.
            ASSERT_EQ(truncate(named.c_str(), (32 << 20) + 1), 0);
            break;
        case Make::kDeepLayer:
            // The base file has to be there and be valid, so that the layer is the only thing left
            // to refuse.
            kestrum::test::WriteWholeFile(folder.Path() + "/config.json", "{}");
            // The brackets balance, so the text is well-formed JSON and only its depth, far past
            // 64, is wrong.
            kestrum::test::WriteWholeFile(named, "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}");
            break;
        }
        std::string description = row.description;
        std::string file = row.file;
        const std::string climb = ClimbToRoot(folder.Path());
        // The climb depends on this row's folder, so it is filled in here, in the expected path
        // too: the line is to name the file as the description spells it, "../" steps included,
        // not resolved.
        for (std::string* text : {&description, &file})
        {
            if (const size_t at = text->find("ROOT"); at != std::string::npos)
                text->replace(at, 4, climb);
        }
        const Built built = BuildDescription(folder, description);
        EXPECT_EQ(built.run.exitStatus, 1);
        EXPECT_NE(built.run.errors.find(folder.Path() + "/" + file + ": " + row.reason + "\n"), std::string::npos)
            << built.run.errors;
        EXPECT_FALSE(kestrum::test::Exists(built.dataFolder));
        EXPECT_FALSE(kestrum::test::HasStagingFolder(folder));
    }
}

// The tree starts as the description's own folder, and a marker file above it or --root moves its
// top. The rows try both ways out, a ".." path and a symbolic link, and a root so narrow that the
// description itself falls outside.
TEST(NamedFileLimitsTest, NamedFilesStayInsideTheDescriptionsFolderTree)
{
    const struct
    {
        const char* name;
        bool marker;         // data-root.txt in the folder above the description's
        const char* options; // "FOLDER" stands for the temporary folder
        const char* named;   // the scene file the description names, beside or through a link
        int exitStatus;
        const char* line; // the refusal's line, empty for a build
    } rows[] = {
        {"a file above the description's folder", false, "", "../outside.json", 1,
         "FOLDER/inner/../outside.json: lies outside FOLDER/inner, the folder tree whose files the description may "
         "name"},
        {"a link that leads out of the tree", false, "", "linked.json", 1,
         "FOLDER/inner/linked.json: lies outside FOLDER/inner, the folder tree whose files the description may name"},
        {"the marker above widens the tree", true, "", "../outside.json", 0, ""},
        {"a link inside the marked tree", true, "", "linked.json", 0, ""},
        {"--root widens the tree", false, "--root 'FOLDER'", "../outside.json", 0, ""},
        {"--root below the description leaves it outside", false, "--root 'FOLDER/inner/deeper'", "../outside.json", 1,
         "FOLDER/inner/scene.json: lies outside FOLDER/inner/deeper, the folder tree whose files the description "
         "may name"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        TemporaryFolder folder;
        const std::string inner = folder.Path() + "/inner";
        ASSERT_EQ(mkdir(inner.c_str(), 0755), 0);
        // Exists in every row, so the --root that names it points at a real folder.
        ASSERT_EQ(mkdir((inner + "/deeper").c_str(), 0755), 0);
        kestrum::test::WriteWholeFile(folder.Path() + "/outside.json", R"({"objects": []})");
        // A link's relative target is resolved from the link's own folder, so this one leads from
        // inner to the outside.json above it.
        ASSERT_EQ(symlink("../outside.json", (inner + "/linked.json").c_str()), 0);
        if (row.marker)
            kestrum::test::WriteWholeFile(folder.Path() + "/data-root.txt", "");
        kestrum::test::WriteWholeFile(inner + "/scene.json",
                                      std::string(R"({"scenes": ["a", {"name": "b", "file": ")") + row.named +
                                          R"("}], "objects": []})");
        std::string options = row.options;
        std::string line = row.line;
        for (std::string* text : {&options, &line})
        {
            // Replaces every occurrence, as a refusal's line holds two or more. The loop ends only
            // if the folder's path does not itself contain the word.
            for (size_t at; (at = text->find("FOLDER")) != std::string::npos;)
                text->replace(at, 6, folder.Path());
        }
        const std::string data = kestrum::test::DataFolderOf(folder);
        // The options stand unquoted so that the shell splits them into words, and empty ones add
        // no argument; the rows quote their own paths.
        const kestrum::test::ProgramRun run = kestrum::test::RunCommandKeepingErrorsApart(
            std::string(KESTRUM_DATAGEN_PROGRAM) + " " + options + " '" + inner + "/scene.json' '" + data + "'");
        EXPECT_EQ(run.exitStatus, row.exitStatus) << run.errors;
        // For a build the line is empty and is found in any text, so the exit status and the data
        // folder decide those rows.
        EXPECT_NE(run.errors.find(line), std::string::npos) << run.errors;
        EXPECT_EQ(kestrum::test::Exists(data), row.exitStatus == 0);
    }
}

TEST(NamedFileLimitsTest, AWholeByteOrderMarkIsPassedOver)
{
    TemporaryFolder folder;
    // All three bytes of the UTF-8 mark, where the refused row above has only the first two.
    const Built built = BuildDescription(folder, std::string("\xEF\xBB\xBF") + kEmptyScene);
    EXPECT_EQ(built.run.exitStatus, 0) << built.run.errors;
    EXPECT_TRUE(kestrum::test::Exists(built.dataFolder));
}
}
