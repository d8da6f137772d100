#pragma once

#include "system/UnicodeString.h"

// Conversions of a colour given as red, green and blue components (0..255) into other colour models.
// Only RGBToHexString clamps its input; the others compute with whatever they get.

// Hue in degrees (0 to below 360), saturation and value 0..1.
void RGBToHSV(int r, int g, int b, float* hue, float* saturation, float* value);
// As RGBToHSV with saturation and brightness 0..100; nothing is rounded.
void RGBToHSB(int r, int g, int b, float* hue, float* saturation, float* brightness);
// Hue 0..239, saturation and lightness 0..240; every grey has hue 160 and saturation 0.
void RGBToHSL(int r, int g, int b, int* hue, int* saturation, int* lightness);
// Hue 0..359, saturation and value 0..100.
void RGBToHSVPercent(int r, int g, int b, int* hue, int* saturation, int* value);
void RGBToHSBPercent(int r, int g, int b, int* hue, int* saturation, int* brightness);
// Hue 0..359, saturation and value 0..255, computed on the integer components.
void RGBToHSV255(int r, int g, int b, int* hue, int* saturation, int* value);
// Each share 0..100.
void RGBToCMYK(int r, int g, int b, int* cyan, int* magenta, int* yellow, int* black);
// Six upper-case hexadecimal digits, red first, each component clamped to 0..255.
UnicodeString RGBToHexString(int r, int g, int b);
