#include "Platform/Keychain/Keychain.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace keychain
{
namespace
{
constexpr char kFolderName[] = "kestrum-keychain";
constexpr char kItemsName[] = "items";
constexpr char kKeyName[] = "key";
constexpr size_t kKeyBytes = 32;
constexpr size_t kNonceBytes = 12;
constexpr size_t kTagBytes = 16;
// Bound on a field, so that a damaged length never asks for gigabytes.
constexpr uint32_t kMaxFieldBytes = 1 << 20;

std::mutex s_Mutex;
KeychainFaults s_Faults;

using Items = std::vector<KeychainItem>;

enum class FileRead
{
    kRead,
    kMissing,
    kFailed,
};

FileRead ReadFile(const std::string& path, std::string& bytes)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? FileRead::kMissing : FileRead::kFailed;
    bytes.clear();
    char buffer[4096];
    for (;;)
    {
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            close(fd);
            return FileRead::kFailed;
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    return FileRead::kRead;
}

bool SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

// A temporary file of this process beside the target, written in full and synced, then renamed
// over it; a crash leaves either the old file or the new one.
bool ReplaceFile(const std::string& path, const std::string& bytes)
{
    std::string temporary = path + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool written = fchmod(fd, 0600) == 0;
    for (size_t done = 0; written && done < bytes.size();)
    {
        const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        written = put > 0;
        done += put > 0 ? static_cast<size_t>(put) : 0;
    }
    written = written && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    if (!written || rename(temporary.c_str(), path.c_str()) != 0)
    {
        unlink(temporary.c_str());
        return false;
    }
    return SyncFolder(Keychain::Folder());
}

bool EnsureFolder()
{
    const std::string folder = Keychain::Folder();
    const std::string parent = folder.substr(0, folder.rfind('/'));
    // The data folder itself may be missing on a fresh account.
    for (size_t slash = parent.find('/', 1); slash != std::string::npos; slash = parent.find('/', slash + 1))
        mkdir(parent.substr(0, slash).c_str(), 0700);
    mkdir(parent.c_str(), 0700);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info
    {
    };
    return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && chmod(folder.c_str(), 0700) == 0;
}

// The sealing key; made on the first write when createMissing is set.
bool LoadKey(std::string& key, bool createMissing)
{
    const FileRead read = ReadFile(Keychain::KeyPath(), key);
    if (read == FileRead::kRead)
        return key.size() == kKeyBytes;
    if (read == FileRead::kFailed || !createMissing)
        return false;
    key.assign(kKeyBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), static_cast<int>(kKeyBytes)) != 1)
        return false;
    return ReplaceFile(Keychain::KeyPath(), key);
}

struct CipherContext
{
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherPointer = std::unique_ptr<EVP_CIPHER_CTX, CipherContext>;

bool Seal(const std::string& key, const std::string& plain, std::string& sealed)
{
    unsigned char nonce[kNonceBytes];
    if (RAND_bytes(nonce, sizeof(nonce)) != 1)
        return false;
    CipherPointer context(EVP_CIPHER_CTX_new());
    std::string cipher(plain.size(), '\0');
    unsigned char tag[kTagBytes];
    int length = 0;
    int finalLength = 0;
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, keyBytes, nonce) != 1 ||
        EVP_EncryptUpdate(context.get(), reinterpret_cast<unsigned char*>(cipher.data()), &length,
                          reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(cipher.data()) + length, &finalLength) !=
            1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, tag) != 1)
        return false;
    sealed.assign(reinterpret_cast<const char*>(nonce), kNonceBytes);
    sealed += cipher;
    sealed.append(reinterpret_cast<const char*>(tag), kTagBytes);
    return true;
}

bool Open(const std::string& key, const std::string& sealed, std::string& plain)
{
    if (sealed.size() < kNonceBytes + kTagBytes)
        return false;
    const size_t cipherBytes = sealed.size() - kNonceBytes - kTagBytes;
    const auto* bytes = reinterpret_cast<const unsigned char*>(sealed.data());
    std::string tag = sealed.substr(kNonceBytes + cipherBytes);
    CipherPointer context(EVP_CIPHER_CTX_new());
    plain.assign(cipherBytes, '\0');
    int length = 0;
    int finalLength = 0;
    return context &&
           EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr,
                              reinterpret_cast<const unsigned char*>(key.data()), bytes) == 1 &&
           EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(plain.data()), &length,
                             bytes + kNonceBytes, static_cast<int>(cipherBytes)) == 1 &&
           EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) == 1 &&
           EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(plain.data()) + length, &finalLength) ==
               1;
}

void PutField(std::string& out, const std::string& field)
{
    const uint32_t size = static_cast<uint32_t>(field.size());
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((size >> shift) & 0xff);
    out += field;
}

bool TakeField(const std::string& in, size_t& at, std::string& field)
{
    if (in.size() - at < 4)
        return false;
    uint32_t size = 0;
    for (int index = 0; index < 4; ++index)
        size |= static_cast<uint32_t>(static_cast<unsigned char>(in[at + index])) << (8 * index);
    at += 4;
    if (size > kMaxFieldBytes || in.size() - at < size)
        return false;
    field = in.substr(at, size);
    at += size;
    return true;
}

std::string Encode(const Items& items)
{
    std::string out;
    for (const KeychainItem& item : items)
    {
        for (const std::string* field : {&item.generic, &item.account, &item.label, &item.description, &item.valueData})
            PutField(out, *field);
    }
    return out;
}

bool Decode(const std::string& in, Items& items)
{
    items.clear();
    for (size_t at = 0; at < in.size();)
    {
        KeychainItem item;
        for (std::string* field : {&item.generic, &item.account, &item.label, &item.description, &item.valueData})
        {
            if (!TakeField(in, at, *field))
                return false;
        }
        items.push_back(std::move(item));
    }
    return true;
}

KeychainStatus LoadItems(Items& items)
{
    std::string sealed;
    const FileRead read = ReadFile(Keychain::ItemsPath(), sealed);
    if (read == FileRead::kMissing)
    {
        items.clear();
        return KeychainStatus::kSuccess;
    }
    std::string key;
    std::string plain;
    if (read == FileRead::kFailed || !LoadKey(key, false) || !Open(key, sealed, plain) || !Decode(plain, items))
        return KeychainStatus::kIOError;
    return KeychainStatus::kSuccess;
}

KeychainStatus StoreItems(const Items& items)
{
    std::string key;
    std::string sealed;
    if (!EnsureFolder() || !LoadKey(key, true) || !Seal(key, Encode(items), sealed) ||
        !ReplaceFile(Keychain::ItemsPath(), sealed))
        return KeychainStatus::kIOError;
    return KeychainStatus::kSuccess;
}

KeychainItem* FindIn(Items& items, const std::string& generic)
{
    for (KeychainItem& item : items)
    {
        if (item.generic == generic)
            return &item;
    }
    return nullptr;
}

// Loads the items and finds the one asked for; kSuccess with null when it is absent.
KeychainStatus LoadAndFind(Items& items, const std::string& generic, KeychainItem*& found)
{
    if (s_Faults.readError)
        return KeychainStatus::kIOError;
    const KeychainStatus status = LoadItems(items);
    found = status == KeychainStatus::kSuccess ? FindIn(items, generic) : nullptr;
    return status;
}
}

std::string Keychain::Folder()
{
    // Test runs give each test a keychain of its own, never the one of the person running them.
    const char* isolated = std::getenv(kIsolatedHomeVariable);
    if (isolated != nullptr && isolated[0] == '/')
        return std::string(isolated) + "/" + kFolderName;
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/')
        return std::string(data) + "/" + kFolderName;
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.local/share/" + kFolderName;
}

std::string Keychain::ItemsPath()
{
    return Folder() + "/" + kItemsName;
}

std::string Keychain::KeyPath()
{
    return Folder() + "/" + kKeyName;
}

namespace
{
enum class Access
{
    kRead,
    kWrite,
};

// Runs the body over the loaded items and the one asked for (null when absent), under the lock,
// after the injected faults and a failed load have had their say.
template<class Body>
KeychainStatus WithItem(const std::string& generic, Access access, Body body)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    if (access == Access::kWrite && s_Faults.writeRefused)
        return KeychainStatus::kWriteRefused;
    Items items;
    KeychainItem* found = nullptr;
    const KeychainStatus status = LoadAndFind(items, generic, found);
    return status != KeychainStatus::kSuccess ? status : body(items, found);
}
}

KeychainStatus Keychain::Find(const std::string& generic, KeychainItem& attributes)
{
    return WithItem(generic, Access::kRead, [&](Items&, KeychainItem* found) {
        if (found == nullptr)
            return KeychainStatus::kItemNotFound;
        attributes = *found;
        attributes.valueData.clear();
        return KeychainStatus::kSuccess;
    });
}

KeychainStatus Keychain::FetchData(const std::string& generic, std::string& valueData)
{
    if (GetFaults().fetchFails)
        return KeychainStatus::kIOError;
    return WithItem(generic, Access::kRead, [&](Items&, KeychainItem* found) {
        if (found == nullptr)
            return KeychainStatus::kItemNotFound;
        valueData = found->valueData;
        return KeychainStatus::kSuccess;
    });
}

KeychainStatus Keychain::Add(const KeychainItem& item)
{
    return WithItem(item.generic, Access::kWrite, [&](Items& items, KeychainItem* found) {
        if (found != nullptr)
            return KeychainStatus::kDuplicateItem;
        items.push_back(item);
        return StoreItems(items);
    });
}

KeychainStatus Keychain::Update(const std::string& generic, const KeychainItem& item)
{
    return WithItem(generic, Access::kWrite, [&](Items& items, KeychainItem* found) {
        if (found == nullptr)
            return KeychainStatus::kItemNotFound;
        *found = item;
        found->generic = generic;
        return StoreItems(items);
    });
}

KeychainStatus Keychain::Delete(const std::string& generic)
{
    return WithItem(generic, Access::kWrite, [&](Items& items, KeychainItem* found) {
        if (found == nullptr)
            return KeychainStatus::kItemNotFound;
        items.erase(items.begin() + (found - items.data()));
        return StoreItems(items);
    });
}

void Keychain::SetFaults(const KeychainFaults& faults)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_Faults = faults;
}

KeychainFaults Keychain::GetFaults()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    return s_Faults;
}
}
