#include "Classes/Kestrum/UserDefaultsFile.h"

#include "Classes/Kestrum/WholeFileIO.h"
#include "Runtime/CoreServices/Logging/LogSink.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// What starts a number's stored value, and the lines around the entries.
constexpr char kNumberMark[] = "\\#";
constexpr char kFormatLine[] = "\\#format 2";
constexpr char kEndLinePrefix[] = "\\#end ";
// A badly damaged file is not logged line by line past this many lines.
constexpr int kMaxDamagedLinesLogged = 20;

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
    if (UserDefaultValue::Integer(code, 0).IsInteger())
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

enum class LineKind
{
    kEntry,
    kUnreadableEntry,
    kNoEntry,
};

// Parses one line: an entry, an entry whose value cannot be read (its key and stored text are
// kept), or no entry at all.
LineKind ParseLine(const std::string& line, std::string& key, StoredUserDefault& entry)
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
    entry = StoredUserDefault();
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

}

bool CanWriteUserDefaultsFile(const std::string& path)
{
    if (!MakeFolders(path))
        return false;
    const std::string folder = path.substr(0, path.rfind('/'));
    struct stat info;
    if (stat(folder.c_str(), &info) != 0)
        return false;
    if (!S_ISDIR(info.st_mode))
    {
        errno = ENOTDIR;
        return false;
    }
    return access(folder.c_str(), W_OK) == 0;
}

namespace
{
// Reads the entries of a file's bytes, logging every damaged line with its number.
class EntryReader
{
public:
    EntryReader(const std::string& path, UserDefaultsFileContents& contents) : m_Path(path), m_Contents(contents) {}

    void ReadAll(const std::string& bytes)
    {
        // What a crash of some file systems leaves: the file is there, its entries are not.
        if (bytes.empty())
            Damaged(1, "is missing: the file is empty");
        size_t start = 0;
        int number = 0;
        while (start < bytes.size())
        {
            const size_t end = bytes.find('\n', start);
            ++number;
            if (end == std::string::npos)
            {
                // Every line the store writes ends with a line feed: this one was cut off.
                Damaged(number, "is cut off");
                break;
            }
            ReadLine(bytes.substr(start, end - start), number);
            start = end + 1;
        }
        if (m_HasFormatLine && !m_Ended)
            Damaged(number + 1, "is missing: the file ends before its end line");
        if (m_DamagedLines > kMaxDamagedLinesLogged)
            ErrorStringF("The preferences file '%s' has %d damaged lines in all", m_Path.c_str(), m_DamagedLines);
    }
    bool WasDamaged() const { return m_DamagedLines > 0; }

private:
    void ReadLine(const std::string& line, int number)
    {
        // Lines added after the end (by hand, say) are read, but the file is not whole.
        if (m_Ended)
            Damaged(number, "follows the end line");
        if (number == 1)
        {
            m_HasFormatLine = line == kFormatLine;
            if (m_HasFormatLine)
                return;
            // Every file the store writes opens with it: a damaged one is read as far as it can be.
            Damaged(1, "is not the format line");
        }
        if (line.compare(0, strlen(kEndLinePrefix), kEndLinePrefix) == 0)
            return ReadEndLine(line.substr(strlen(kEndLinePrefix)), number);
        std::string key;
        StoredUserDefault entry;
        switch (ParseLine(line, key, entry))
        {
        case LineKind::kEntry: break;
        case LineKind::kUnreadableEntry:
            Damaged(number, "holds a number that cannot be read; it is kept as it is");
            break;
        case LineKind::kNoEntry:
            // Lines of a later format start with the number mark and are skipped, as this
            // reader's own lines are by older readers.
            if (line.compare(0, strlen(kNumberMark), kNumberMark) != 0)
                Damaged(number, "is not an entry");
            return;
        }
        m_Contents.entries[key] = entry;
        ++m_EntryLines;
    }

    void ReadEndLine(const std::string& count, int number)
    {
        m_Ended = true;
        char* end = nullptr;
        errno = 0;
        const long long announced = strtoll(count.c_str(), &end, 10);
        if (errno != 0 || end == count.c_str() || *end != '\0' || announced != m_EntryLines)
            Damaged(number, "does not match the entries before it");
    }

    void Damaged(int number, const char* what)
    {
        if (++m_DamagedLines <= kMaxDamagedLinesLogged)
            ErrorStringF("Line %d of the preferences file '%s' %s", number, m_Path.c_str(), what);
    }

    const std::string& m_Path;
    UserDefaultsFileContents& m_Contents;
    bool m_HasFormatLine = false;
    bool m_Ended = false;
    long long m_EntryLines = 0;
    int m_DamagedLines = 0;
};
}

UserDefaultsFileContents ReadUserDefaultsFile(const std::string& path)
{
    UserDefaultsFileContents contents;
    std::string bytes;
    switch (ReadWholeFile(path, bytes, contents.problem))
    {
    case WholeFileRead::kMissing: contents.state = UserDefaultsFileState::kMissing; return contents;
    case WholeFileRead::kRefused: contents.state = UserDefaultsFileState::kUnreadable; return contents;
    case WholeFileRead::kRead: break;
    }
    EntryReader reader(path, contents);
    reader.ReadAll(bytes);
    contents.state = reader.WasDamaged() ? UserDefaultsFileState::kDamaged : UserDefaultsFileState::kRead;
    if (reader.WasDamaged())
        contents.bytes = std::move(bytes);
    return contents;
}

bool WriteUserDefaultsFile(const std::string& path, const StoredUserDefaults& entries)
{
    if (!MakeFolders(path))
        return false;
    std::string text = std::string(kFormatLine) + "\n";
    for (const auto& [key, entry] : entries)
        text +=
            Escape(key, StoredText::kKey) + "=" + (entry.readable ? FormatValue(entry.value) : entry.unreadable) + "\n";
    text += kEndLinePrefix + std::to_string(entries.size()) + "\n";
    return ReplaceWholeFile(path, text);
}

namespace
{
std::string DamagedCopyPrefix(const std::string& path)
{
    return path + ".damaged-";
}

// The numbers of the copies kept beside the file, in ascending order.
std::vector<long> DamagedCopyNumbers(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = path.substr(0, slash);
    const std::string prefix = DamagedCopyPrefix(path.substr(slash + 1));
    std::vector<long> numbers;
    DIR* entries = opendir(folder.c_str());
    if (entries == nullptr)
        return numbers;
    while (const dirent* entry = readdir(entries))
    {
        if (strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0)
            continue;
        const char* digits = entry->d_name + prefix.size();
        char* end = nullptr;
        const long number = strtol(digits, &end, 10);
        if (end != digits && *end == '\0' && number > 0)
            numbers.push_back(number);
    }
    closedir(entries);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}
}

std::vector<std::string> DamagedUserDefaultsCopies(const std::string& path)
{
    std::vector<std::string> copies;
    for (long number : DamagedCopyNumbers(path))
        copies.push_back(DamagedCopyPrefix(path) + std::to_string(number));
    return copies;
}

std::string KeepDamagedUserDefaultsFile(const std::string& path, const std::string& bytes)
{
    std::vector<long> numbers = DamagedCopyNumbers(path);
    const std::string copy = DamagedCopyPrefix(path) + std::to_string(numbers.empty() ? 1 : numbers.back() + 1);
    if (!CreateWholeFile(copy, bytes))
        return std::string();
    const size_t kept = numbers.size() + 1;
    for (size_t i = 0; i + kKeptDamagedUserDefaultsCopies < kept; ++i)
        unlink((DamagedCopyPrefix(path) + std::to_string(numbers[i])).c_str());
    return copy;
}
