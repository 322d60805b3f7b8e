#include "Classes/Kestrum/UserDefaults.h"

#include "Classes/Kestrum/PlatformFolders.h"
#include "Classes/Kestrum/UserDefaultsFile.h"
#include "Classes/Kestrum/WholeFileIO.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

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
    // The file at the path could not be read: its contents are unknown, so the store holds
    // nothing and writes nothing until it can be read or is gone.
    bool unreadable = false;
    // The file was damaged when read: its bytes are kept aside before it is first written over.
    std::string damagedBytes;
    bool keepDamaged = false;
    // The entries hold changes the file does not, to be written by writeBy.
    bool unwritten = false;
    Clock::time_point writeBy;
    // Every change counts up; a snapshot knows the count it was taken at.
    uint64_t changeSerial = 0;
    // Store operations in progress that are one unit for the timer: it never writes inside one.
    // When a write is due during one, the timer asks for a snapshot, which the operation's end
    // takes (on the thread that made the changes) and the timer writes.
    int heldOperations = 0;
    bool snapshotWanted = false;
    bool snapshotTaken = false;
    StoredUserDefaults snapshot;
    uint64_t snapshotSerial = 0;
    Thread writeTimer;
    // A failed timed write is logged once until a write succeeds again.
    bool timedFailureLogged = false;
    // The advisory lock that tells a second process using the same store; settled once it is
    // held, another process was told of, or the file system offers no lock.
    int lockDescriptor = -1;
    bool lockSettled = false;
};

// Never destroyed: the timer thread waits on it until the process ends.
Store& GetStore()
{
    static Store* store = new Store();
    return *store;
}

std::string LockPath(const std::string& path)
{
    return path + ".lock";
}

// Holds the store's lock for as long as the store is open; when another process holds it, says
// so once. Both go on working: each write replaces the whole file, so the last one wins.
void TakeInstanceLock(Store& store)
{
    if (store.lockSettled)
        return;
    const int descriptor = open(LockPath(store.path).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return;
    store.lockSettled = true;
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0)
    {
        store.lockDescriptor = descriptor;
        // No other instance writes now: temporary files are those of a killed writer.
        RemoveAbandonedTemporaries(store.path);
        return;
    }
    const bool heldElsewhere = errno == EWOULDBLOCK;
    close(descriptor);
    if (heldElsewhere)
        WarningStringF("Another process is using the preferences in '%s'; each write replaces the whole file, so the "
                       "values of the last one to write are kept",
                       store.path.c_str());
}

void ReleaseInstanceLock(Store& store)
{
    if (store.lockDescriptor >= 0)
        close(store.lockDescriptor);
    store.lockDescriptor = -1;
    store.lockSettled = false;
}

// Writes the entries over the file, keeping a damaged file aside first.
bool WriteEntries(Store& store, const StoredUserDefaults& entries)
{
    if (store.unreadable)
        return false;
    TakeInstanceLock(store);
    if (store.keepDamaged)
    {
        // Nothing replaces a damaged file before a person can still recover it from the copy.
        if (!KeepDamagedUserDefaultsFile(store.path, store.damagedBytes))
            return false;
        ErrorStringF("The damaged preferences file '%s' is kept as '%s'", store.path.c_str(),
                     DamagedUserDefaultsCopyPath(store.path).c_str());
        store.keepDamaged = false;
        store.damagedBytes.clear();
    }
    return WriteUserDefaultsFile(store.path, entries);
}

bool WriteOut(Store& store)
{
    if (!store.unwritten)
        return true;
    if (!WriteEntries(store, store.entries))
        return false;
    store.unwritten = false;
    store.timedFailureLogged = false;
    return true;
}

// The timer's write while a store operation is in progress: of the snapshot its end takes.
bool WriteSnapshotOut(Store& store, std::unique_lock<std::mutex>& lock)
{
    store.snapshotWanted = true;
    store.changed.wait(lock, [&store] { return store.snapshotTaken || !store.unwritten; });
    store.snapshotWanted = false;
    StoredUserDefaults snapshot;
    snapshot.swap(store.snapshot);
    const bool taken = store.snapshotTaken;
    store.snapshotTaken = false;
    // Sync wrote everything out meanwhile.
    if (!store.unwritten)
        return true;
    if (!taken || !WriteEntries(store, snapshot))
        return false;
    store.timedFailureLogged = false;
    if (store.changeSerial == store.snapshotSerial)
        store.unwritten = false;
    else
        store.writeBy = Clock::now() + kWriteDelay;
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
        // Never half of a store operation: one in progress hands over a snapshot at its end.
        if (store.heldOperations > 0 ? WriteSnapshotOut(store, lock) : WriteOut(store))
            continue;
        if (!store.timedFailureLogged)
            ErrorStringF("Could not write the preferences out to '%s'", store.path.c_str());
        store.timedFailureLogged = true;
        store.writeBy = Clock::now() + kWriteDelay;
    }
    return nullptr;
}

// Reads the file at the store's path into the store.
void Load(Store& store)
{
    UserDefaultsFileContents contents = ReadUserDefaultsFile(store.path);
    const bool wasUnreadable = store.unreadable;
    store.unreadable = contents.state == UserDefaultsFileState::kUnreadable;
    store.entries = std::move(contents.entries);
    store.keepDamaged = contents.state == UserDefaultsFileState::kDamaged;
    store.damagedBytes = std::move(contents.bytes);
    if (store.unreadable && !wasUnreadable)
        ErrorStringF("The preferences file '%s' cannot be read: %s. No preference is written until it can be read "
                     "or is removed",
                     store.path.c_str(), contents.problem.c_str());
    TakeInstanceLock(store);
}

// The store's entries are those of the file at the path from here on. A store that held another
// file's unwritten changes writes them there first. A file that could not be read is tried again.
void Open(Store& store, const std::string& path)
{
    if (store.path == path)
    {
        if (store.unreadable)
            Load(store);
        return;
    }
    if (!WriteOut(store))
        ErrorStringF("Could not write the preferences out to '%s'", store.path.c_str());
    ReleaseInstanceLock(store);
    store.path = path;
    store.unreadable = false;
    store.unwritten = false;
    Load(store);
}

// Whether changes may be made: the folder can be written and the file was read.
bool CanChange(Store& store)
{
    return !store.unreadable && CanWriteUserDefaultsFile(store.path);
}

void NoteChange(Store& store)
{
    if (!store.unwritten)
        store.writeBy = Clock::now() + kWriteDelay;
    store.unwritten = true;
    ++store.changeSerial;
    if (!store.writeTimer.IsRunning())
    {
        store.writeTimer.SetName("UserDefaults");
        store.writeTimer.Run(&RunWriteTimer, nullptr);
    }
    store.changed.notify_all();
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
    if (!CanChange(store))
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
    if (!CanChange(store))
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
    if (!CanChange(store))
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
    // A file that could not be read is never reported durable: nothing of this run reaches it.
    return !store.unreadable && WriteOut(store);
}

bool ReloadUserDefaults()
{
    Store& store = GetStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    if (!WriteOut(store))
        return false;
    ReleaseInstanceLock(store);
    store.path.clear();
    store.entries.clear();
    store.unreadable = false;
    store.keepDamaged = false;
    store.damagedBytes.clear();
    return true;
}

void HoldUserDefaultsWriteOut()
{
    Store& store = GetStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    ++store.heldOperations;
}

void ReleaseUserDefaultsWriteOut()
{
    Store& store = GetStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    if (store.heldOperations == 0 || --store.heldOperations > 0 || !store.snapshotWanted || store.snapshotTaken)
        return;
    store.snapshot = store.entries;
    store.snapshotSerial = store.changeSerial;
    store.snapshotTaken = true;
    store.changed.notify_all();
}
