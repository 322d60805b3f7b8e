#pragma once

#include <mutex>
#include <string>

namespace services
{
// The clipboard on this host: one process-wide UTF-8 text, empty at start, not connected to the
// desktop's clipboard. The engine's copy buffer and the game's paste plug-in both read it here.
class ClipboardStandIn
{
public:
    static ClipboardStandIn& Get();

    void SetText(const std::string& text);
    // The empty text when nothing was copied.
    std::string GetText() const;

private:
    mutable std::mutex m_Mutex;
    std::string m_Text;
};
}
