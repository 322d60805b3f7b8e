/*
 * Runs the data builder through the shell on the first call and keeps the outcome for the rest of
 * the process, a failure included.
 */
#include "Benchmarks/GameDataFolder.h"

#include "Tests/Support/TemporaryFolder.h"

#include <cstdlib>

const std::string& GameDataFolder()
{
    static kestrum::test::TemporaryFolder folder;
    static const std::string data = [] {
        const std::string path = folder.Path() + "/Data";
        const std::string command = std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLES_DIR +
                                    "/Game/Game.json' '" + path + "' >/dev/null 2>&1";
        return std::system(command.c_str()) == 0 ? path : std::string();
    }();
    return data;
}
