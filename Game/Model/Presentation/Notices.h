#pragma once

namespace corvane
{
class String;
}

// The one notice display, as code below it reaches it: the display installs how to show a notice
// when it becomes the one display and removes it when it goes. With no display, nothing is shown.
class Notices
{
public:
    using ShowText = void (*)(corvane::String* text);

    static void Show(corvane::String* text);

    static inline ShowText show = nullptr;
};
