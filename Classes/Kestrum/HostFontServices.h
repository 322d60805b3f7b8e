#pragma once

struct InstalledFontServices;

// The host's installed-font lookup and fallback names, as dynamic fonts use them.
const InstalledFontServices& GetHostFontServices();
