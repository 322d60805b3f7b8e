// The OpenGL driver that a window's EGL display loads stays loaded after the window and the video
// subsystem close, so that what it allocated stays traceable until the process ends.

#include "Platform/Shell/GraphicsDriverResidency.h"
#include "Platform/Shell/SdlHost.h"

#include <gtest/gtest.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
int CountDriverModules()
{
    int count = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name != nullptr && (std::strstr(info->dlpi_name, "/dri/") != nullptr ||
                                               std::strstr(info->dlpi_name, "/libgallium") != nullptr))
                ++*static_cast<int*>(data);
            return 0;
        },
        &count);
    return count;
}

TEST(GraphicsDriverResidencyTest, TheDriverStaysLoadedAfterTheWindowCloses)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    std::unique_ptr<shell::SdlHost> host = shell::SdlHost::Open("test", 64, 64, error);
    if (host == nullptr)
        GTEST_SKIP() << "SDL cannot open a video driver here: " << error;
    if (!host->CreateGLESContext(3) && !host->CreateGLESContext(2))
        GTEST_SKIP() << "no OpenGL ES context on the off-screen driver";
    const int loaded = CountDriverModules();
    ASSERT_GT(loaded, 0);
    host.reset();
    EXPECT_EQ(CountDriverModules(), loaded);
    EXPECT_EQ(shell::KeepGraphicsDriversLoaded(), loaded);
}
}
