#include "Classes/Kestrum/UserDefaults.h"

#include "Classes/Kestrum/PlatformFolders.h"
#include "Runtime/CoreServices/Threads/Mutex.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

// File format: one entry per line, "key=value", where backslash, line feed, carriage return and
// (in keys) '=' are written as \\, \n, \r and \=. A number is written as the value "\#", its
// type code and its decimal text ("\#q42", "\#f1.5"); no text can start that way, since a text's
// backslash is always doubled. The file is replaced as a whole through a temporary file and a
// rename, so a crash never leaves half a store behind.

namespace
{
Mutex& StoreMutex()
{
    static Mutex mutex;
    return mutex;
}

constexpr char kIntegerTypeCodes[] = "cCiIsSlLqQ";
// What starts a number's stored value.
constexpr char kNumberMark[] = "\\#";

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

std::string Unescape(const std::string& text)
{
    std::string plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size())
        {
            const char next = text[++i];
            plain += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        }
        else
        {
            plain += c;
        }
    }
    return plain;
}

// A number's stored value after the mark: its type code and decimal text. False when it is not one.
bool ParseNumber(const std::string& stored, UserDefaultValue& value)
{
    if (stored.size() < 2)
        return false;
    const char code = stored[0];
    const char* digits = stored.c_str() + 1;
    char* end = nullptr;
    errno = 0;
    if (code != '\0' && strchr(kIntegerTypeCodes, code) != nullptr)
    {
        value = UserDefaultValue::Integer(code, strtoll(digits, &end, 10));
        return errno == 0 && end != nullptr && *end == '\0';
    }
    // A float is read back as the float it was written from, not as the double of its text. Range
    // errors are not refusals here: the store wrote the text itself, and a subnormal value reads
    // with ERANGE although it is exactly what was written.
    if (code == 'f')
        value = UserDefaultValue::Real(code, strtof(digits, &end));
    else if (code == 'd')
        value = UserDefaultValue::Real(code, strtod(digits, &end));
    else
        return false;
    return end != digits && end != nullptr && *end == '\0';
}

// An entry as read: its value, or, when the stored value could not be read, that stored text,
// which is written back as it was rather than dropped.
struct StoredEntry
{
    UserDefaultValue value;
    std::string unreadable;
    bool readable = true;
};

enum class LineKind
{
    kEntry,
    kUnreadableEntry,
    kNoEntry,
};

// Parses one line: an entry, an entry whose value cannot be read (its key and stored text are
// kept), or no entry at all.
LineKind ParseLine(const std::string& line, std::string& key, StoredEntry& entry)
{
    // The key ends at the first "=" that is not escaped.
    size_t separator = std::string::npos;
    for (size_t i = 0; i < line.size(); ++i)
    {
        if (line[i] == '\\')
            ++i;
        else if (line[i] == '=')
        {
            separator = i;
            break;
        }
    }
    if (separator == std::string::npos)
        return LineKind::kNoEntry;
    key = Unescape(line.substr(0, separator));
    const std::string stored = line.substr(separator + 1);
    entry = StoredEntry();
    if (stored.compare(0, 2, kNumberMark) != 0)
    {
        entry.value = UserDefaultValue::Text(Unescape(stored));
        return LineKind::kEntry;
    }
    if (ParseNumber(stored.substr(2), entry.value))
        return LineKind::kEntry;
    entry.readable = false;
    entry.unreadable = stored;
    return LineKind::kUnreadableEntry;
}

std::string FormatValue(const UserDefaultValue& value)
{
    if (value.kind == UserDefaultValue::Kind::kText)
        return Escape(value.text, StoredText::kValue);
    char digits[64];
    if (value.IsInteger())
        snprintf(digits, sizeof(digits), "%lld", static_cast<long long>(value.integer));
    else
        snprintf(digits, sizeof(digits), value.typeCode == 'f' ? "%.9g" : "%.17g", value.real);
    return std::string(kNumberMark) + value.typeCode + digits;
}

typedef std::map<std::string, StoredEntry> Entries;

void AddLine(const std::string& line, Entries& entries)
{
    std::string key;
    StoredEntry entry;
    if (ParseLine(line, key, entry) != LineKind::kNoEntry)
        entries[key] = entry;
}

Entries ReadStore(const std::string& path)
{
    Entries entries;
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return entries;
    std::string line;
    int c;
    while ((c = fgetc(file)) != EOF)
    {
        if (c != '\n')
        {
            line += static_cast<char>(c);
            continue;
        }
        AddLine(line, entries);
        line.clear();
    }
    if (!line.empty())
        AddLine(line, entries);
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

bool WriteStore(const std::string& path, const Entries& entries)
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
    for (const auto& [key, entry] : entries)
    {
        const std::string line =
            Escape(key, StoredText::kKey) + "=" + (entry.readable ? FormatValue(entry.value) : entry.unreadable) + "\n";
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

UserDefaultValue UserDefaultValue::Text(const std::string& text)
{
    UserDefaultValue value;
    value.text = text;
    return value;
}

UserDefaultValue UserDefaultValue::Integer(char typeCode, int64_t integer)
{
    UserDefaultValue value;
    value.kind = Kind::kNumber;
    value.typeCode = typeCode;
    value.integer = integer;
    return value;
}

UserDefaultValue UserDefaultValue::Real(char typeCode, double real)
{
    UserDefaultValue value;
    value.kind = Kind::kNumber;
    value.typeCode = typeCode;
    value.real = real;
    return value;
}

bool UserDefaultValue::IsInteger() const
{
    return kind == Kind::kNumber && typeCode != '\0' && strchr(kIntegerTypeCodes, typeCode) != nullptr;
}

std::string GetUserDefaultString(const std::string& key, const std::string& defaultValue)
{
    UserDefaultValue value;
    if (!FindUserDefault(key, value) || value.kind != UserDefaultValue::Kind::kText)
        return defaultValue;
    return value.text;
}

bool SetUserDefaultString(const std::string& key, const std::string& value)
{
    return SetUserDefault(key, UserDefaultValue::Text(value));
}

bool FindUserDefault(const std::string& key, UserDefaultValue& value)
{
    const std::string path = GetUserDefaultsPath();
    if (path.empty())
        return false;
    ScopedMutexLock lock(StoreMutex());
    const Entries entries = ReadStore(path);
    const auto found = entries.find(key);
    if (found == entries.end() || !found->second.readable)
        return false;
    value = found->second.value;
    return true;
}

bool SetUserDefault(const std::string& key, const UserDefaultValue& value)
{
    const std::string path = GetUserDefaultsPath();
    if (path.empty())
        return false;
    ScopedMutexLock lock(StoreMutex());
    Entries entries = ReadStore(path);
    entries[key] = StoredEntry{value, std::string(), true};
    return WriteStore(path, entries);
}

bool SynchronizeUserDefaults()
{
    const std::string path = GetUserDefaultsPath();
    if (path.empty())
        return true;
    ScopedMutexLock lock(StoreMutex());
    const std::string folder = path.substr(0, path.rfind('/'));
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return errno == ENOENT;
    const bool synced = fsync(descriptor) == 0;
    close(descriptor);
    return synced;
}

bool RemoveUserDefault(const std::string& key)
{
    const std::string path = GetUserDefaultsPath();
    if (path.empty())
        return false;
    ScopedMutexLock lock(StoreMutex());
    Entries entries = ReadStore(path);
    if (entries.erase(key) == 0)
        return true;
    return WriteStore(path, entries);
}

bool RemoveAllUserDefaults()
{
    const std::string path = GetUserDefaultsPath();
    if (path.empty())
        return false;
    ScopedMutexLock lock(StoreMutex());
    if (ReadStore(path).empty())
        return true;
    return WriteStore(path, Entries());
}
