#pragma once

#include "Platform/Corvane/DeclarationKit.h"

// Questions about other applications on the device.
class WebHelper : public corvane::Object
{
    CORVANE_CLASS(WebHelper, corvane::Object)

    // Whether an installed application takes the link. Only a phone can say; this host has none of
    // those applications, so the answer here is false.
    static bool CanOpenUrl(corvane::String* url);
};
