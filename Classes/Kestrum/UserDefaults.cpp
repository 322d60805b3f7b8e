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
    // Why the store cannot keep what it holds (the file cannot be read, its folder cannot be
    // written to, another process holds it); empty while it can. Until the store opens another
    // path it plays on in memory: changes are taken and read back, nothing is written.
    std::string notKept;
    // Another process holds the store's lock.
    bool heldElsewhere = false;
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
    // A write failed and none has succeeded since: the failure is logged once, and so is the
    // next success.
    bool writeFailing = false;
    // The advisory lock that keeps the store to one process while it is open.
    int lockDescriptor = -1;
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

// Holds the store's lock for as long as the store is open, so that two processes never play on one
// store: each would write its own state over the other's. False when another process holds it.
bool TakeInstanceLock(Store& store)
{
    if (store.lockDescriptor >= 0)
        return true;
    const int descriptor = open(LockPath(store.path).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    // A folder that takes no lock file cannot be written either, which the caller has found.
    if (descriptor < 0)
        return true;
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0)
    {
        store.lockDescriptor = descriptor;
        // No other instance writes now: temporary files are those of a killed writer.
        RemoveAbandonedTemporaries(store.path);
        return true;
    }
    const bool heldElsewhere = errno == EWOULDBLOCK;
    close(descriptor);
    return !heldElsewhere;
}

void ReleaseInstanceLock(Store& store)
{
    if (store.lockDescriptor >= 0)
        close(store.lockDescriptor);
    store.lockDescriptor = -1;
}

// Writes the entries over the file, keeping a damaged file aside first. On failure the reason is
// the system's.
bool WriteEntries(Store& store, const StoredUserDefaults& entries, std::string& reason)
{
    if (store.keepDamaged)
    {
        // Nothing replaces a damaged file before a person can still recover it from the copy.
        const std::string copy = KeepDamagedUserDefaultsFile(store.path, store.damagedBytes);
        if (copy.empty())
        {
            reason = std::string("the damaged file could not be copied aside (") + strerror(errno) + ")";
            return false;
        }
        ErrorStringF("The damaged preferences file '%s' is kept as '%s'", store.path.c_str(), copy.c_str());
        store.keepDamaged = false;
        store.damagedBytes.clear();
    }
    if (WriteUserDefaultsFile(store.path, entries))
        return true;
    reason = strerror(errno);
    return false;
}

// Says once that writing fails, with the system's reason, and once that it works again.
bool Reported(Store& store, bool written, const std::string& reason)
{
    if (written && store.writeFailing)
        LogStringF("The preferences are written out to '%s' again", store.path.c_str());
    else if (!written && !store.writeFailing)
        ErrorStringF("Could not write the preferences out to '%s': %s. They are kept in memory and written out once "
                     "writing works again",
                     store.path.c_str(), reason.c_str());
    store.writeFailing = !written;
    return written;
}

// Writes out what the file does not hold yet. False, logged once, when it could not; false and not
// logged again when the store cannot keep anything.
bool WriteOut(Store& store)
{
    if (!store.unwritten)
        return true;
    if (!store.notKept.empty())
        return false;
    std::string reason;
    if (!Reported(store, WriteEntries(store, store.entries, reason), reason))
        return false;
    store.unwritten = false;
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
    if (!taken)
        return false;
    std::string reason;
    if (!Reported(store, WriteEntries(store, snapshot, reason), reason))
        return false;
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
        store.writeBy = Clock::now() + kWriteDelay;
    }
    return nullptr;
}

// Why the store cannot keep anything at its path, or empty when it can. The lock comes before the
// file is read, so that a store another process holds is neither read nor written.
std::string FindWhyNotKept(Store& store, UserDefaultsFileContents& contents)
{
    const std::string folder = store.path.substr(0, store.path.rfind('/'));
    if (!CanWriteUserDefaultsFile(store.path))
    {
        const std::string reason = strerror(errno);
        // What the file holds is still played, though nothing can be kept.
        contents = ReadUserDefaultsFile(store.path);
        if (contents.state == UserDefaultsFileState::kUnreadable)
            contents.entries.clear();
        return "The preferences folder '" + folder + "' cannot be written to (" + reason + ")";
    }
    store.heldElsewhere = !TakeInstanceLock(store);
    if (store.heldElsewhere)
        return "The preferences file '" + store.path + "' is in use by another process";
    contents = ReadUserDefaultsFile(store.path);
    if (contents.state == UserDefaultsFileState::kUnreadable)
        return "The preferences file '" + store.path + "' cannot be read: " + contents.problem;
    return std::string();
}

// Whether a store that another process holds says so itself, or leaves it to its caller.
enum class HeldElsewhere
{
    kSaySo,
    kLeaveToCaller,
};

// Reads the file at the store's path into the store; a store that cannot keep anything says so
// once and starts empty.
void Load(Store& store, HeldElsewhere held)
{
    UserDefaultsFileContents contents;
    store.notKept = FindWhyNotKept(store, contents);
    store.entries = std::move(contents.entries);
    store.keepDamaged = contents.state == UserDefaultsFileState::kDamaged;
    store.damagedBytes = std::move(contents.bytes);
    if (!store.notKept.empty() && (!store.heldElsewhere || held == HeldElsewhere::kSaySo))
        ErrorStringF("%s. The game plays on, but its progress will not be kept", store.notKept.c_str());
}

// The store's entries are those of the file at the path from here on. A store that held another
// file's unwritten changes writes them there first.
void Open(Store& store, const std::string& path, HeldElsewhere held = HeldElsewhere::kSaySo)
{
    if (store.path == path)
        return;
    WriteOut(store);
    ReleaseInstanceLock(store);
    store.path = path;
    store.unwritten = false;
    store.writeFailing = false;
    store.heldElsewhere = false;
    Load(store, held);
}

void NoteChange(Store& store)
{
    // A store that keeps nothing holds its changes in memory only: there is nothing to write.
    if (!store.notKept.empty())
        return;
    const bool firstUnwritten = !store.unwritten;
    if (firstUnwritten)
        store.writeBy = Clock::now() + kWriteDelay;
    store.unwritten = true;
    ++store.changeSerial;
    if (!store.writeTimer.IsRunning())
    {
        store.writeTimer.SetName("UserDefaults");
        store.writeTimer.Run(&RunWriteTimer, nullptr);
    }
    // Only the first unwritten change starts the timer's wait; later ones before the write change
    // neither its deadline nor what it writes, so they leave it asleep.
    if (firstUnwritten)
        store.changed.notify_all();
}
}

bool ClaimUserDefaults()
{
    const std::string path = GetUserDefaultsPath();
    if (path.empty())
        return true;
    Store& store = GetStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    Open(store, path, HeldElsewhere::kLeaveToCaller);
    return !store.heldElsewhere;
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
    // A store that keeps nothing is never reported durable: nothing of this run reaches the file.
    return store.notKept.empty() && WriteOut(store);
}

bool ReloadUserDefaults()
{
    Store& store = GetStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    // What a store that keeps nothing holds was never going to last.
    if (store.notKept.empty() && !WriteOut(store))
        return false;
    ReleaseInstanceLock(store);
    store.path.clear();
    store.entries.clear();
    store.unwritten = false;
    store.notKept.clear();
    store.heldElsewhere = false;
    store.writeFailing = false;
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
