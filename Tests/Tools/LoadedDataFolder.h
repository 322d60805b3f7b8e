#pragma once

#include "Runtime/GraphicsDevice/NullGfxDevice.h"

#include <string>

namespace kestrum::test
{
// The player's start-up without graphics on a data folder (the managers, the resources), and its
// shutdown. Run it in a child process: the engine's per-thread temporary blocks stay there.
class LoadedDataFolder
{
public:
    explicit LoadedDataFolder(const std::string& dataFolder);
    ~LoadedDataFolder();
    LoadedDataFolder(const LoadedDataFolder&) = delete;
    LoadedDataFolder& operator=(const LoadedDataFolder&) = delete;

    bool Started() const { return m_Started; }

private:
    NullGfxDevice m_Device;
    bool m_Started = false;
};
}
