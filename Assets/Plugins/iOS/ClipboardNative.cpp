/*
 * Hands the clipboard's text to a C caller as a separate heap copy.
 */
#include "Assets/Plugins/iOS/ClipboardNative.h"

#include "Platform/Shell/ClipboardStandIn.h"

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" char* CopyClipboardText()
{
    const std::string text = services::ClipboardStandIn::Get().GetText();
    auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy == nullptr)
        return nullptr;
    // The extra byte carries the closing NUL.
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}
