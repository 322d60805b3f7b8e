#include "Platform/Shell/ClipboardStandIn.h"

namespace services
{
ClipboardStandIn& ClipboardStandIn::Get()
{
    static ClipboardStandIn clipboard;
    return clipboard;
}

void ClipboardStandIn::SetText(const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Text = text;
}

std::string ClipboardStandIn::GetText() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Text;
}
}
