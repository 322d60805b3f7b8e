// The preferences store's file from any bytes, and any value through it. Rewriting the store to
// add one entry leaves every other entry as it read before, readable or not (nothing is lost
// because it could not be parsed: it stays in the file, or a damaged file is kept whole beside it),
// and a second identical rewrite changes nothing. A value of
// any kind reads back as it was stored: a float as the float, a double bit for bit (NaN as NaN).
//
// Input: a mode byte (even: a store file, the rest of the input; odd: a value: its type-code
// selector byte, 8 value bytes, then the key).

#include "Classes/Kestrum/UserDefaults.h"
#include "Classes/Kestrum/UserDefaultsFile.h"
#include "Tests/Fuzz/FuzzTarget.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using kestrum::fuzz::Bytes;
using kestrum::fuzz::InputBuilder;
using kestrum::fuzz::InputReader;
using kestrum::fuzz::Require;

namespace
{
constexpr char kTypeCodes[] = "cCiIsSlLqQfd";
constexpr char kAddedKey[] = "fuzz added";

// The store lives in a private folder for the run.
const std::string& StorePath()
{
    static const std::string path = [] {
        const std::string folder =
            std::filesystem::temp_directory_path() / ("kestrum-fuzz-defaults-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        setenv("KESTRUM_BUNDLE_IDENTIFIER", "com.example.fuzz", 1);
        return GetUserDefaultsPath();
    }();
    return path;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The file once the store has written out what it holds.
std::string ReadStoreFile()
{
    Require(SynchronizeUserDefaults());
    return ReadFile(StorePath());
}

// Replaces the file under the store, which then reads it afresh; no copy of an earlier damaged
// file stays beside it.
void WriteStoreFile(const std::string& bytes)
{
    Require(ReloadUserDefaults());
    for (const std::string& copy : DamagedUserDefaultsCopies(StorePath()))
        std::filesystem::remove(copy);
    std::filesystem::create_directories(std::filesystem::path(StorePath()).parent_path());
    std::ofstream(StorePath(), std::ios::binary | std::ios::trunc) << bytes;
}

bool SameValue(const UserDefaultValue& a, const UserDefaultValue& b)
{
    if (a.kind != b.kind || a.typeCode != b.typeCode)
        return false;
    if (a.kind == UserDefaultValue::Kind::kText)
        return a.text == b.text;
    if (a.IsInteger())
        return a.integer == b.integer;
    return (std::isnan(a.real) && std::isnan(b.real)) || memcmp(&a.real, &b.real, sizeof(double)) == 0;
}

// The keys of lines whose key needs no unescaping: enough to watch entries across a rewrite.
std::vector<std::string> PlainKeys(const std::string& store)
{
    std::vector<std::string> keys;
    std::istringstream lines(store);
    std::string line;
    while (std::getline(lines, line))
    {
        const size_t separator = line.find('=');
        if (separator != std::string::npos && line.find_first_of("\\\r") > separator &&
            line.compare(0, separator, kAddedKey) != 0)
            keys.push_back(line.substr(0, separator));
    }
    return keys;
}

void CheckRewrite(const std::string& store)
{
    WriteStoreFile(store);
    const std::vector<std::string> keys = PlainKeys(store);
    std::vector<std::pair<bool, UserDefaultValue>> before;
    for (const std::string& key : keys)
    {
        UserDefaultValue value;
        const bool found = FindUserDefault(key, value);
        before.emplace_back(found, value);
    }
    Require(SetUserDefault(kAddedKey, UserDefaultValue::Integer('i', 7)));
    const std::string rewritten = ReadStoreFile();
    for (size_t i = 0; i < keys.size(); ++i)
    {
        UserDefaultValue value;
        const bool found = FindUserDefault(keys[i], value);
        Require(found == before[i].first);
        Require(!found || SameValue(value, before[i].second));
        // An entry that could not be read is still in the file, or in the copy kept of a damaged
        // file before it was written over.
        Require(found || rewritten.find(keys[i] + "=") != std::string::npos ||
                (!DamagedUserDefaultsCopies(StorePath()).empty() &&
                 ReadFile(DamagedUserDefaultsCopies(StorePath()).back()) == store));
    }
    Require(SetUserDefault(kAddedKey, UserDefaultValue::Integer('i', 7)));
    Require(ReadStoreFile() == rewritten);
}

void CheckRoundTrip(InputReader& input)
{
    const char code = kTypeCodes[input.Take<uint8_t>() % (sizeof(kTypeCodes) - 1)];
    const uint64_t bits = input.Take<uint64_t>();
    const Bytes keyBytes = input.TakeRest();
    const std::string key(keyBytes.begin(), keyBytes.end());
    UserDefaultValue stored;
    if (code == 'f')
    {
        float real;
        memcpy(&real, &bits, sizeof(real));
        stored = UserDefaultValue::Real(code, real);
    }
    else if (code == 'd')
    {
        double real;
        memcpy(&real, &bits, sizeof(real));
        stored = UserDefaultValue::Real(code, real);
    }
    else
    {
        stored = UserDefaultValue::Integer(code, static_cast<int64_t>(bits));
    }
    WriteStoreFile("");
    Require(SetUserDefault(key, stored));
    UserDefaultValue read;
    Require(FindUserDefault(key, read));
    Require(SameValue(read, stored));
    Require(SetUserDefaultString(key, key));
    Require(GetUserDefaultString(key, "?") == key);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InputReader input(data, size);
    if (input.Take<uint8_t>() % 2 == 0)
    {
        const Bytes store = input.TakeRest();
        CheckRewrite(std::string(store.begin(), store.end()));
    }
    else
    {
        CheckRoundTrip(input);
    }
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    // A store as this store writes it.
    WriteStoreFile("");
    SetUserDefaultString("name", "Ada\nLovelace = \\ 1");
    SetUserDefaultString("key = with equals", "");
    SetUserDefault("tiny", UserDefaultValue::Real('d', 4.9406564584124654e-324));
    SetUserDefault("third", UserDefaultValue::Real('f', 1.0f / 3.0f));
    SetUserDefault("count", UserDefaultValue::Integer('q', -9223372036854775807LL - 1));
    const std::string store = ReadStoreFile() + "future=\\#z17\nno entry here\n";
    InputBuilder file;
    file.Put<uint8_t>(0).PutBytes(Bytes(store.begin(), store.end()));
    seeds.Add("store", file.Get());

    const struct
    {
        const char* name;
        uint8_t selector;
        uint64_t bits;
    } values[] = {
        {"subnormal-double", 11, 1},           {"subnormal-float", 10, 1},
        {"float-third", 10, 0x3EAAAAAB},       {"double-nan", 11, 0x7FF8000000000001ull},
        {"integer", 8, 0x8000000000000000ull},
    };
    for (const auto& value : values)
    {
        InputBuilder input;
        input.Put<uint8_t>(1).Put(value.selector).Put(value.bits).PutBytes(Bytes{'k', 'e', 'y'});
        seeds.Add(value.name, input.Get());
    }
}
