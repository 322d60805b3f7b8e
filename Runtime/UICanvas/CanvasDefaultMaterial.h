#pragma once

class Material;

// The material UI graphics draw with when they name none: "Default UI Material", hide flags 61,
// made on first request and kept for the rest of the run.
Material* GetDefaultCanvasMaterial();
// The material once made, else null (never makes it).
Material* FindDefaultCanvasMaterial();
// Forgets the material (class clean-up).
void ForgetDefaultCanvasMaterial();
