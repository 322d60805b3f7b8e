/*
 * Keeps one process-wide dictionary and answers typed lookups with pointers into it, which stay
 * valid only until SetBundleInfo replaces the contents.
 */
#include "Classes/UI/BundleInfo.h"

namespace
{
BundleInfoDictionary& Dictionary()
{
    static BundleInfoDictionary info;
    return info;
}

// The map's transparent comparison lets find take the C string without building a std::string. A
// value of another type gives null, just as a missing key does.
template<class T>
const T* Lookup(const char* key)
{
    const auto found = Dictionary().find(key);
    return found != Dictionary().end() ? std::get_if<T>(&found->second) : nullptr;
}
}

const BundleInfoDictionary& GetBundleInfo()
{
    return Dictionary();
}

void SetBundleInfo(BundleInfoDictionary info)
{
    Dictionary() = std::move(info);
}

const bool* GetBundleInfoBool(const char* key)
{
    return Lookup<bool>(key);
}

const int64_t* GetBundleInfoInteger(const char* key)
{
    return Lookup<int64_t>(key);
}

const std::string* GetBundleInfoString(const char* key)
{
    return Lookup<std::string>(key);
}

const std::vector<std::string>* GetBundleInfoStrings(const char* key)
{
    return Lookup<std::vector<std::string>>(key);
}
