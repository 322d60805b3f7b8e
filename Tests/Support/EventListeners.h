#pragma once

namespace corvane
{
class Object;
}
namespace System
{
class MulticastDelegate;
}

namespace kestrum::test
{
// Whether one of the event's handlers runs on the target: for events that others (the player
// progress's models among them) listen to as well, so that a test cannot ask for no handler at all.
bool HasListener(System::MulticastDelegate* event, corvane::Object* target);
}
