/*
 * Writes the buffer unchanged, replacing any file of that name, and the stream closes before the
 * caller gets the path.
 */
#include "Tests/Support/SerializedFileWriter.h"

#include <fstream>

namespace kestrum::test
{
std::string WriteFixtureFile(const std::string& folder, const std::string& name, const Bytes& bytes)
{
    const std::string path = folder + "/" + name;
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}
}
