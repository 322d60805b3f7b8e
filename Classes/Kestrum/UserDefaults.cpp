#include "Classes/Kestrum/UserDefaults.h"

#include "Classes/Kestrum/PlatformFolders.h"
#include "Runtime/CoreServices/Threads/Mutex.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

// File format: one entry per line, "key=value", where backslash, line feed, carriage return and
// (in keys) '=' are written as \\, \n, \r and \=. The file is replaced as a whole through a
// temporary file and a rename, so a crash never leaves half a store behind.

namespace
{
Mutex& StoreMutex()
{
    static Mutex mutex;
    return mutex;
}

// A key also escapes "=", which ends it on its line; a value may hold "=" as it is.
enum class StoredText
{
    kKey,
    kValue,
};

std::string Escape(const std::string& text, StoredText kind)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text)
    {
        switch (c)
        {
        case '\\': escaped += "\\\\"; break;
        case '\n': escaped += "\\n"; break;
        case '\r': escaped += "\\r"; break;
        case '=': escaped += kind == StoredText::kKey ? "\\=" : "="; break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

// Parses one line; false for a line that is not an entry.
bool ParseLine(const std::string& line, std::string& key, std::string& value)
{
    key.clear();
    value.clear();
    std::string* target = &key;
    for (size_t i = 0; i < line.size(); ++i)
    {
        const char c = line[i];
        if (c == '\\' && i + 1 < line.size())
        {
            const char next = line[++i];
            *target += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        }
        else if (c == '=' && target == &key)
        {
            target = &value;
        }
        else
        {
            *target += c;
        }
    }
    return target == &value;
}

std::map<std::string, std::string> ReadStore(const std::string& path)
{
    std::map<std::string, std::string> entries;
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return entries;
    std::string line;
    int c;
    std::string key, value;
    while ((c = fgetc(file)) != EOF)
    {
        if (c != '\n')
        {
            line += static_cast<char>(c);
            continue;
        }
        if (ParseLine(line, key, value))
            entries[key] = value;
        line.clear();
    }
    if (!line.empty() && ParseLine(line, key, value))
        entries[key] = value;
    fclose(file);
    return entries;
}

bool MakeFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    {
        const std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

bool WriteStore(const std::string& path, const std::map<std::string, std::string>& entries)
{
    if (!MakeFolders(path))
        return false;
    const std::string temporary = path + ".tmp";
    const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr)
    {
        close(descriptor);
        unlink(temporary.c_str());
        return false;
    }
    bool ok = true;
    for (const auto& [key, value] : entries)
    {
        const std::string line = Escape(key, StoredText::kKey) + "=" + Escape(value, StoredText::kValue) + "\n";
        ok = ok && fwrite(line.data(), 1, line.size(), file) == line.size();
    }
    ok = fflush(file) == 0 && ok;
    ok = fsync(fileno(file)) == 0 && ok;
    ok = fclose(file) == 0 && ok;
    if (!ok || rename(temporary.c_str(), path.c_str()) != 0)
    {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
}

std::string GetUserDefaultsPath()
{
    const std::string folder = FindApplicationFolder("XDG_CONFIG_HOME", ".config");
    if (folder.empty())
        return folder;
    return folder + "/UserDefaults.txt";
}

std::string GetUserDefaultString(const std::string& key, const std::string& defaultValue)
{
    const std::string path = GetUserDefaultsPath();
    if (path.empty())
        return defaultValue;
    ScopedMutexLock lock(StoreMutex());
    const std::map<std::string, std::string> entries = ReadStore(path);
    const auto found = entries.find(key);
    return found != entries.end() ? found->second : defaultValue;
}

bool SetUserDefaultString(const std::string& key, const std::string& value)
{
    const std::string path = GetUserDefaultsPath();
    if (path.empty())
        return false;
    ScopedMutexLock lock(StoreMutex());
    std::map<std::string, std::string> entries = ReadStore(path);
    entries[key] = value;
    return WriteStore(path, entries);
}
