/*
 * Fetches or creates the installation's identifier in the keychain and hands it to C callers.
 * GetQuenmarId first rules out an unreadable keychain, then returns the stored text or a newly
 * made one. SetLinkedQuenmarId writes to the same account attribute, so a later GetQuenmarId finds
 * the linked text.
 */
#include "Assets/Plugins/iOS/QuenmarIdNative.h"

#include "Assets/Plugins/iOS/KeychainItemWrapper.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Guid.h"
#include "ScriptAPI/Logging/Debug.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
void Log(const char* text)
{
    KestrumEngine::Debug::Log(corvane::String::New(text));
}

std::string NewUpperCaseUuid()
{
    std::string text = System::Guid::NewGuid().Format("D");
    // toupper is undefined for negative char values, hence the cast to unsigned char.
    for (char& digit : text)
        digit = static_cast<char>(std::toupper(static_cast<unsigned char>(digit)));
    return text;
}

char* CopyForCaller(const std::string& text)
{
    // The extra byte holds the terminating NUL. A failed allocation passes null on to the caller.
    auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}
}

extern "C" char* GetQuenmarId()
{
    KeychainItemWrapper wrapper(kQuenmarIdItem);
    if (!wrapper.IsReadable())
    {
        // An unreadable keychain is not an empty one: minting a new identifier here would replace
        // the installation's own once the keychain reads again.
        Log(kQuenmarIdReadFailed);
        return nullptr;
    }
    std::string identifier = wrapper.ObjectForKey(KeychainAttribute::kAccount);
    if (!identifier.empty())
    {
        Log(kQuenmarIdFound);
        return CopyForCaller(identifier);
    }
    identifier = NewUpperCaseUuid();
    Log(kQuenmarIdGenerated);
    // An identifier that was not saved is withheld: the next call would find nothing stored and
    // make a different one.
    if (!wrapper.SetObject(&identifier, KeychainAttribute::kAccount))
    {
        Log(kQuenmarIdSaveFailed);
        return nullptr;
    }
    return CopyForCaller(identifier);
}

extern "C" void SetLinkedQuenmarId(const char* identifier)
{
    if (identifier == nullptr)
    {
        Log(kQuenmarIdLinkedSaveFailed);
        return;
    }
    KeychainItemWrapper wrapper(kQuenmarIdItem);
    const std::string text(identifier);
    if (!wrapper.SetObject(&text, KeychainAttribute::kAccount))
        Log(kQuenmarIdLinkedSaveFailed);
}
