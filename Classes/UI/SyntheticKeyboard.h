#pragma once

#include "Platform/Shell/ViewTree.h"

// The host's on-screen keyboard: it rises when an input takes the focus and sinks when the input
// gives it up, carrying the input's accessory view on its top edge, and it follows the window's
// size while it is up. It tells what it did through the default notification centre, each
// notification carrying the keyboard's end frame (a shell::Rect in window points) as its user
// info; the notifications are queued and delivered as the system does, after the focus changed.
// Main thread only.
namespace shell
{
extern const char kKeyboardDidShowNotification[];
extern const char kKeyboardWillHideNotification[];
extern const char kKeyboardDidHideNotification[];
extern const char kKeyboardDidChangeFrameNotification[];

// The keyboard's frame in a window: its full width at the bottom, 216 points high in a portrait
// window and 162 in a landscape one, and as much higher as the accessory view on top of it.
Rect SyntheticKeyboardFrame(const Rect& windowBounds, double accessoryHeight = 0);

// Rises for an input that took the focus (nothing when it is up already): the accessory view, when
// there is one, goes into the key window on top of the keyboard; "did show" follows.
void RaiseSyntheticKeyboard(View* accessory);
// Sinks when it is up: the accessory leaves the window; "will hide" and "did hide" follow.
void LowerSyntheticKeyboard();
bool IsSyntheticKeyboardUp();
// The window changed its size: a keyboard that is up takes the frame of the new size, moves its
// accessory along, and "did change frame" follows.
void SyntheticKeyboardWindowResized();
// Posts the notifications that rising, sinking and resizing queued; the host's main queue runs
// this, and tests call it. Returns how many.
int DeliverSyntheticKeyboardEvents();
// Sinks without a word and drops what is queued (process end and tests).
void ResetSyntheticKeyboard();
}
