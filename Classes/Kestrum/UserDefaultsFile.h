#pragma once

#include "Classes/Kestrum/UserDefaults.h"

#include <map>
#include <string>

// The user-defaults file: one entry per line, "key=value", where backslash, line feed, carriage
// return and (in keys) '=' are written as \\, \n, \r and \=. A number is written as the value "\#",
// its type code and its decimal text ("\#q42", "\#f1.5"); no text can start that way, since a
// text's backslash is always doubled.

// An entry as read: its value, or, when the stored value could not be read, that stored text,
// which is written back as it was rather than dropped.
struct StoredUserDefault
{
    UserDefaultValue value;
    std::string unreadable;
    bool readable = true;
};
typedef std::map<std::string, StoredUserDefault> StoredUserDefaults;

// Whether the file's folder exists (it is made when missing) and can be written to: false for a
// store that can plainly never be written.
bool CanWriteUserDefaultsFile(const std::string& path);
// The entries of the file; none when there is no file.
StoredUserDefaults ReadUserDefaultsFile(const std::string& path);
// Replaces the file as a whole: a private temporary file is written and synced, renamed over the
// file, and the folder is synced, so that after a crash at any instant the file holds one complete
// state. False when a step fails; the file then holds the state it held before or, when only the
// folder could not be synced, the new one without the promise that it survives a crash.
bool WriteUserDefaultsFile(const std::string& path, const StoredUserDefaults& entries);
