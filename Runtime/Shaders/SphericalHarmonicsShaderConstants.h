#pragma once

struct SphericalHarmonicsL2;
class ShaderPropertySheet;

// Hands probe lighting to shaders as the seven vectors they evaluate it from, "kestrum_SHAr" to
// "kestrum_SHC" (built-in vectors 63-69): per channel the linear terms with the constant term
// folded into w, the quadratic terms, and the three last coefficients. Stored in the device's
// built-in parameter block (when a device exists) and set on the sheet, unconverted.
void SetSHShaderConstants(ShaderPropertySheet& target, const SphericalHarmonicsL2& sh);
