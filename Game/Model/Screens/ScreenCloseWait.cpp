/*
 * Turns a screen's close callback into a flag that can be polled: pass Callback to the opener,
 * then read get_Closed.
 */
#include "Game/Model/Screens/ScreenCloseWait.h"

#include "Game/Base/GameAssembly.h"

ScreenCloseWait* ScreenCloseWait::New()
{
    return static_cast<ScreenCloseWait*>(corvane::NewObject(corvane::ClassOf<ScreenCloseWait>()));
}

ScreenClosedCallback* ScreenCloseWait::Callback()
{
    return static_cast<ScreenClosedCallback*>(
        System::MulticastDelegate::New(corvane::ClassOf<ScreenClosedCallback>(), this,
                                       *corvane::ClassOf<ScreenCloseWait>().FindMethod("OnClosed", 1)));
}

// Nothing lowers the flag again, so each opening needs its own wait object; confirmed and
// dismissed look the same to the waiter.
void ScreenCloseWait::OnClosed(bool result)
{
    (void)result;
    closed = true;
}

CORVANE_DEFINE_CLASS(ScreenCloseWait, GameAssembly, "", "ScreenCloseWait", corvane::kClassSealed,
                     CORVANE_FIELD(closed, corvane::kFieldPrivate), CORVANE_METHOD(OnClosed),
                     CORVANE_METHOD(get_Closed))
