#pragma once

namespace kestrum::test
{
// Destroys the game's sound service and forgets its recording, so the next test makes its own.
void ForgetGameAudio();
}
