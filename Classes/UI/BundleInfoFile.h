#pragma once

#include "Classes/UI/BundleInfo.h"

#include <string>

// The bundle's information file: "Info.plist" at the bundle's root, an XML property list whose
// top-level dict holds the keys. Booleans (<true/>, <false/>), integers, strings and arrays of
// strings are kept; values of other kinds (reals, dates, data, nested dicts, mixed arrays) are
// checked for form and skipped, since the shell reads none of them.
inline constexpr const char* kBundleInfoFileName = "Info.plist";

// Reads a property list. False, with the reason and its line in error, for text that is not a
// well-formed property list of this form: the dictionary is then left empty.
bool ParseBundleInfo(const std::string& text, BundleInfoDictionary& info, std::string& error);

// Replaces the bundle information with the keys of "<bundlePath>/Info.plist". Without the file the
// keys are empty and nothing is logged; a file that cannot be read or parsed is logged as an error
// with its reason and also leaves the keys empty. Main thread, before the user interface is made.
void LoadBundleInfo(const std::string& bundlePath);
