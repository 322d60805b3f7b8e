/*
 * Checks how GoldenFolderGLES turns a test's source path into the folder of its golden images, for
 * paths of several shapes, for the default argument and for a path outside the tests.
 */
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace kestrum::test;

namespace
{
bool EndsWith(const std::string& text, const std::string& end)
{
    // The size check has to come first: with a shorter text the unsigned subtraction would wrap
    // around.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(GoldenFolderTest, ATestsGoldenFramesAreInTheNearestGoldenFolderAboveIt)
{
    // As the compiler names a test's file: absolute, or through a batch file's relative path.
    struct Case
    {
        const char* callerFile;
        const char* folder;
    };
    // The Camera and Kernel cases expect a folder further up than the file's own directory, so the
    // search has to climb.
    const Case cases[] = {
        {"/elsewhere/Tests/Runtime/GraphicsDevice/GLES/GoldenFrameTests.cpp", "/Runtime/GraphicsDevice/GLES/golden/"},
        {"SourceBatches/RuntimeLayerTests/../../../Tests/Runtime/Rendering/Camera/CameraGoldenFrameTests.cpp",
         "/Runtime/Rendering/golden/"},
        {"Tests/Runtime/UICanvas/CanvasGoldenFrameTests.cpp", "/Runtime/UICanvas/golden/"},
        {"../../Tests/WidgetKit/Kernel/KitPanelGoldenFrameTests.cpp", "/WidgetKit/golden/"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.callerFile);
        const std::string folder = GoldenFolderGLES(c.callerFile);
        EXPECT_TRUE(EndsWith(folder, c.folder)) << folder;
        // A matching ending alone could come from pure text handling; the folder must also exist
        // on disk.
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
    }
}

TEST(GoldenFolderTest, TheCallersOwnFileIsTheDefault)
{
    EXPECT_TRUE(EndsWith(GoldenFolderGLES(), "/Runtime/GraphicsDevice/GLES/golden/")) << GoldenFolderGLES();
}

TEST(GoldenFolderTest, AFileOutsideTheTestsHasNoGoldenFolder)
{
    // Capturing starts before the call, since the message is expected on stderr during it.
    testing::internal::CaptureStderr();
    const std::string folder = GoldenFolderGLES("/elsewhere/Tools/NotATest.cpp");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("No golden folder"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
}
}
