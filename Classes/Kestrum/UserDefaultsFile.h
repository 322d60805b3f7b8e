#pragma once

#include "Classes/Kestrum/UserDefaults.h"

#include <map>
#include <string>
#include <vector>

// The user-defaults file: one entry per line, "key=value", where backslash, line feed, carriage
// return and (in keys) '=' are written as \\, \n, \r and \=. A number is written as the value "\#",
// its type code and its decimal text ("\#q42", "\#f1.5"); no text can start that way, since a
// text's backslash is always doubled. The file opens with the line "\#format 2" and ends with
// "\#end" and the number of entries, so that a file cut short is told from a whole one; neither
// line holds an "=", so readers that know only entries skip them.

// An entry as read: its value, or, when the stored value could not be read, that stored text,
// which is written back as it was rather than dropped.
struct StoredUserDefault
{
    UserDefaultValue value;
    std::string unreadable;
    bool readable = true;
};
typedef std::map<std::string, StoredUserDefault> StoredUserDefaults;

enum class UserDefaultsFileState
{
    // Every line was read: the entries are the file's.
    kRead,
    // There is no file: the store is empty.
    kMissing,
    // Some lines were damaged (each logged with its number), the file was cut short, empty or
    // without its format line: the
    // entries are those that could be read, and the file's bytes are kept for a copy.
    kDamaged,
    // The file could not be read at all (not a regular file, no permission, an I/O error): its
    // contents are unknown, so nothing may be written over it.
    kUnreadable,
};

struct UserDefaultsFileContents
{
    UserDefaultsFileState state = UserDefaultsFileState::kMissing;
    StoredUserDefaults entries;
    // The file as read, when it was damaged.
    std::string bytes;
    // Why the file could not be read, when it could not.
    std::string problem;
};

// Whether the file's folder exists (it is made when missing) and can be written to: false for a
// store that can plainly never be written.
bool CanWriteUserDefaultsFile(const std::string& path);
// Reads the file without following a link at its path and without blocking on what is there;
// anything but a regular file is unreadable. Damaged lines are logged here; an unreadable file is
// left to the caller to report.
UserDefaultsFileContents ReadUserDefaultsFile(const std::string& path);
// Replaces the file as a whole: a temporary file of this write's own is made beside it, written
// and synced, renamed over the file, and the folder is synced, so that after a crash at any
// instant, or beside another process writing the same file, it holds one complete state. False
// when a step fails; the file then holds the state it held before or, when only the folder could
// not be synced, the new one without the promise that it survives a crash.
bool WriteUserDefaultsFile(const std::string& path, const StoredUserDefaults& entries);
// How many copies of damaged files are kept beside the file; a new one drops the oldest.
constexpr int kKeptDamagedUserDefaultsCopies = 5;
// Keeps the bytes of a damaged file as a copy of its own, "<path>.damaged-<n>" with n one above
// the newest copy's, written as safely as the file itself, and drops the oldest copies past
// kKeptDamagedUserDefaultsCopies. The copy's path, or empty (errno set) when it could not be written.
std::string KeepDamagedUserDefaultsFile(const std::string& path, const std::string& bytes);
// The copies kept of damaged files, oldest first.
std::vector<std::string> DamagedUserDefaultsCopies(const std::string& path);
