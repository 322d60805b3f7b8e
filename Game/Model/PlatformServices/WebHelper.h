#pragma once

#include "Platform/Corvane/DeclarationKit.h"

// Questions about other applications on the device.
class WebHelper : public corvane::Object
{
    CORVANE_CLASS(WebHelper, corvane::Object)

    // Whether an installed application takes the link: the share plugin's one URL check (false for
    // a text that is no URL, and for every link while nothing on the host opens links).
    static bool CanOpenUrl(corvane::String* url);
};
