#include "Platform/Shell/GraphicsDriverResidency.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

namespace shell
{
namespace
{
// Mesa's drivers live in a "dri" folder ("swrast_dri.so") or, in newer releases, in one
// "libgallium-<version>.so" beside it.
bool IsGraphicsDriverModule(const char* path)
{
    return std::strstr(path, "/dri/") != nullptr || std::strstr(path, "/libgallium") != nullptr;
}

int CollectDriverModule(dl_phdr_info* info, size_t, void* data)
{
    if (info->dlpi_name != nullptr && IsGraphicsDriverModule(info->dlpi_name))
        static_cast<std::vector<std::string>*>(data)->emplace_back(info->dlpi_name);
    return 0;
}
}

int KeepGraphicsDriversLoaded()
{
    std::vector<std::string> modules;
    dl_iterate_phdr(CollectDriverModule, &modules);
    int kept = 0;
    for (const std::string& module : modules)
    {
        // Opening a loaded module again with RTLD_NODELETE marks it as never unloaded; the
        // handle is deliberately never closed.
        if (dlopen(module.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE) != nullptr)
            ++kept;
    }
    return kept;
}
}
