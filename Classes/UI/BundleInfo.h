#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

// The application bundle's information dictionary: the keys the shell reads at launch
// ("UIStatusBarHidden", "UISupportedInterfaceOrientations", "UILaunchStoryboardName"...). The
// process entry fills it before launch; a key nobody set is absent. Main thread only.
using BundleInfoValue = std::variant<bool, int64_t, std::string, std::vector<std::string>>;
using BundleInfoDictionary = std::map<std::string, BundleInfoValue, std::less<>>;

const BundleInfoDictionary& GetBundleInfo();
void SetBundleInfo(BundleInfoDictionary info);

// Null when the key is absent or holds another kind of value.
const bool* GetBundleInfoBool(const char* key);
const int64_t* GetBundleInfoInteger(const char* key);
const std::string* GetBundleInfoString(const char* key);
const std::vector<std::string>* GetBundleInfoStrings(const char* key);
