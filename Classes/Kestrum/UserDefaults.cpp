#include "Classes/Kestrum/UserDefaults.h"

#include "Classes/Kestrum/PlatformFolders.h"
#include "Classes/Kestrum/UserDefaultsFile.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

// The values live in memory: reads never touch the disk after the first, and a burst of changes
// (a preference per tap) costs one write. The file is rewritten as a whole by Sync (which the
// player calls at pause, focus loss and quit) and by a timer at most a second after the first
// change it does not hold yet.

namespace
{
constexpr char kIntegerTypeCodes[] = "cCiIsSlLqQ";

typedef std::chrono::steady_clock Clock;
// The longest a change waits in memory before the timer writes it out.
constexpr std::chrono::seconds kWriteDelay(1);

struct Store
{
    std::mutex mutex;
    std::condition_variable changed;
    // The file the entries are those of; empty before the first use.
    std::string path;
    StoredUserDefaults entries;
    // The entries hold changes the file does not, to be written by writeBy.
    bool unwritten = false;
    Clock::time_point writeBy;
    Thread writeTimer;
    // A failed timed write is logged once until a write succeeds again.
    bool timedFailureLogged = false;
};

// Never destroyed: the timer thread waits on it until the process ends.
Store& GetStore()
{
    static Store* store = new Store();
    return *store;
}

bool WriteOut(Store& store)
{
    if (!store.unwritten)
        return true;
    if (!WriteUserDefaultsFile(store.path, store.entries))
        return false;
    store.unwritten = false;
    store.timedFailureLogged = false;
    return true;
}

void* RunWriteTimer(void*)
{
    Store& store = GetStore();
    std::unique_lock<std::mutex> lock(store.mutex);
    for (;;)
    {
        store.changed.wait(lock, [&store] { return store.unwritten; });
        // Sync may write the changes out while the timer waits.
        if (store.changed.wait_until(lock, store.writeBy, [&store] { return !store.unwritten; }))
            continue;
        if (WriteOut(store))
            continue;
        if (!store.timedFailureLogged)
            ErrorStringF("Could not write the preferences out to '%s'", store.path.c_str());
        store.timedFailureLogged = true;
        store.writeBy = Clock::now() + kWriteDelay;
    }
    return nullptr;
}

// The store's entries are those of the file at the path from here on. A store that held another
// file's unwritten changes writes them there first.
void Open(Store& store, const std::string& path)
{
    if (store.path == path)
        return;
    if (!WriteOut(store))
        ErrorStringF("Could not write the preferences out to '%s'", store.path.c_str());
    store.path = path;
    store.entries = ReadUserDefaultsFile(path);
    store.unwritten = false;
}

void NoteChange(Store& store)
{
    if (!store.unwritten)
        store.writeBy = Clock::now() + kWriteDelay;
    store.unwritten = true;
    if (!store.writeTimer.IsRunning())
    {
        store.writeTimer.SetName("UserDefaults");
        store.writeTimer.Run(&RunWriteTimer, nullptr);
    }
    store.changed.notify_one();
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
    Store& store = GetStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    Open(store, path);
    const auto found = store.entries.find(key);
    if (found == store.entries.end() || !found->second.readable)
        return false;
    value = found->second.value;
    return true;
}

bool SetUserDefault(const std::string& key, const UserDefaultValue& value)
{
    const std::string path = GetUserDefaultsPath();
    if (path.empty())
        return false;
    Store& store = GetStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    Open(store, path);
    if (!CanWriteUserDefaultsFile(path))
        return false;
    store.entries[key] = StoredUserDefault{value, std::string(), true};
    NoteChange(store);
    return true;
}

bool RemoveUserDefault(const std::string& key)
{
    const std::string path = GetUserDefaultsPath();
    if (path.empty())
        return false;
    Store& store = GetStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    Open(store, path);
    if (!CanWriteUserDefaultsFile(path))
        return false;
    if (store.entries.erase(key) != 0)
        NoteChange(store);
    return true;
}

bool RemoveAllUserDefaults()
{
    const std::string path = GetUserDefaultsPath();
    if (path.empty())
        return false;
    Store& store = GetStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    Open(store, path);
    if (!CanWriteUserDefaultsFile(path))
        return false;
    if (store.entries.empty())
        return true;
    store.entries.clear();
    NoteChange(store);
    return true;
}

bool SynchronizeUserDefaults()
{
    const std::string path = GetUserDefaultsPath();
    if (path.empty())
        return true;
    Store& store = GetStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    Open(store, path);
    return WriteOut(store);
}

bool ReloadUserDefaults()
{
    Store& store = GetStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    if (!WriteOut(store))
        return false;
    store.path.clear();
    store.entries.clear();
    return true;
}
