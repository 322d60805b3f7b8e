#pragma once

// Whether script code may read the screen back into a texture. True at start; a texture built
// from a download without cross-domain permission clears it for the rest of the process, so
// that the downloaded pixels cannot be read back through the screen.
bool IsScreenReadAllowed();
void RevokeScreenReadPermission();
