/*
 * Converts a colour given as red, green and blue components of 0..255 into HSV, HSB, HSL, CMYK and
 * hexadecimal forms. Most routines start from SharesOf, which scales the components to 0..1 and
 * finds their maximum, minimum and spread. HueSector turns these into a position in sixths of the
 * circle, which each hue routine scales to its own range and wraps. RGBToHSV255 computes on the
 * integers instead, and RGBToHexString uses only TwoHexDigits. Results go through output pointers,
 * which are written without any null check.
 */
#include "util/ColourConversions.h"

#include <algorithm>
#include <cmath>

namespace {

// roundf rounds halves away from zero, so 342.5 gives 343 and -0.5 gives -1.
int Round(float x) {
  return static_cast<int>(std::roundf(x));
}

struct Shares {
  float r, g, b, max, min, delta;
};

Shares SharesOf(int r, int g, int b) {
  Shares s{static_cast<float>(r) / 255.0f,
           static_cast<float>(g) / 255.0f,
           static_cast<float>(b) / 255.0f,
           0,
           0,
           0};
  s.max = std::max({s.r, s.g, s.b});
  s.min = std::min({s.r, s.g, s.b});
  s.delta = s.max - s.min;
  return s;
}

// In sixths of the circle, between -1 and 5; ties go to red, then green. Only for a non-zero delta.
float HueSector(float r, float g, float b, float max, float delta) {
  // Example: 255, 0, 128 gives shares 1, 0, 0.502 and delta 1; red is the maximum, so the sector
  // is (0 - 0.502) / 1 = -0.502, which is -30.1 degrees before the callers wrap it to 329.9.
  if (r == max) return (g - b) / delta;
  if (g == max) return (b - r) / delta + 2;
  return (r - g) / delta + 4;
}

void PercentSaturationAndValue(const Shares& s, int* saturation, int* value) {
  *value = Round(100 * s.max);
  *saturation = s.max != 0 ? Round(s.delta / s.max * 100) : 0;
}

UnicodeString TwoHexDigits(int component) {
  static const char16_t digits[] = u"0123456789ABCDEF";
  // The clamp keeps each component to two digits: 300 gives FF and -5 gives 00.
  const int v = std::clamp(component, 0, 255);
  return UnicodeString() + static_cast<WideChar>(digits[v >> 4]) + static_cast<WideChar>(digits[v & 15]);
}

}  // namespace

void RGBToHSV(int r, int g, int b, float* hue, float* saturation, float* value) {
  const Shares s = SharesOf(r, g, b);
  *value = s.max;
  // Black returns with all three zero. Any other grey keeps its value and saturation but gets hue
  // 0, because HueSector needs a non-zero delta.
  if (s.max == 0) {
    *hue = 0;
    *saturation = 0;
    *value = 0;
    return;
  }
  *saturation = s.delta / s.max;
  if (s.delta == 0) {
    *hue = 0;
    return;
  }
  *hue = HueSector(s.r, s.g, s.b, s.max, s.delta) * 60;
  if (*hue < 0) *hue += 360;
}

void RGBToHSB(int r, int g, int b, float* hue, float* saturation, float* brightness) {
  RGBToHSV(r, g, b, hue, saturation, brightness);
  *saturation *= 100;
  *brightness *= 100;
}

void RGBToHSL(int r, int g, int b, int* hue, int* saturation, int* lightness) {
  const Shares s = SharesOf(r, g, b);
  const float l = (s.max + s.min) / 2;
  *lightness = Round(240 * l);
  // A grey returns before q is computed, since q is 0 for black and 2 - 2 = 0 for white.
  if (s.delta == 0) {
    *hue = 160;
    *saturation = 0;
    return;
  }
  // Example: 255, 0, 0 gives l 0.5 and q 1, so saturation 240, lightness 120 and hue 0.
  const float q = l <= 0.5f ? s.max + s.min : 2 - (s.max + s.min);
  *saturation = Round(s.delta / q * 240);
  // Multiplying by 40 maps the six sectors onto 240, and a hue that rounds up to 240 wraps to 0.
  float x = HueSector(s.r, s.g, s.b, s.max, s.delta) * 40;
  if (x < 0) x += 240;
  *hue = Round(x);
  if (*hue >= 240) *hue = 0;
}

void RGBToHSVPercent(int r, int g, int b, int* hue, int* saturation, int* value) {
  const Shares s = SharesOf(r, g, b);
  PercentSaturationAndValue(s, saturation, value);
  if (s.delta == 0) {
    *hue = 0;
    return;
  }
  // A red maximum with more blue than green lies a full circle further on. The circle is added after the
  // scaling: adding 6 sectors first loses low bits of the sector, and a hue that lies exactly on a half
  // (81, 57, 64 gives 342.5) would then round down instead of away from zero.
  float x = HueSector(s.r, s.g, s.b, s.max, s.delta) * 60;
  if (s.r == s.max && s.b > s.g) x += 360;
  *hue = Round(x);
  if (*hue >= 360) *hue = 0;
}

void RGBToHSBPercent(int r, int g, int b, int* hue, int* saturation, int* brightness) {
  const Shares s = SharesOf(r, g, b);
  PercentSaturationAndValue(s, saturation, brightness);
  if (s.delta == 0) {
    *hue = 0;
    return;
  }
  float x = HueSector(s.r, s.g, s.b, s.max, s.delta) * 60;
  if (x < 0) x += 360;
  *hue = Round(x);
  // Rounding after the wrap can still reach 360, for example from 359.6, which is folded back to
  // 0.
  if (*hue >= 360) *hue = 0;
}

void RGBToHSV255(int r, int g, int b, int* hue, int* saturation, int* value) {
  const int max = std::max({r, g, b});
  const int min = std::min({r, g, b});
  const int delta = max - min;
  *value = max;
  *saturation = max != 0 ? Round(static_cast<float>(delta) / static_cast<float>(max) * 255) : 0;
  if (delta == 0) {
    *hue = 0;
    return;
  }
  const float d = static_cast<float>(delta);
  float h;
  // This is the same sector rule as HueSector, but applied to integer differences, so no 0..1
  // shares are involved.
  if (r == max) {
    h = static_cast<float>(g - b) / d;
  } else if (g == max) {
    h = static_cast<float>(b - r) / d + 2;
  } else {
    h = static_cast<float>(r - g) / d + 4;
  }
  float x = h * 60;
  if (x < 0) x += 360;
  *hue = Round(x);
  if (*hue >= 360) *hue = 0;
}

void RGBToCMYK(int r, int g, int b, int* cyan, int* magenta, int* yellow, int* black) {
  const Shares s = SharesOf(r, g, b);
  const float k = 1 - s.max;
  // 1 - k is the maximum share, so this test catches black only and avoids dividing by zero below.
  // Example: 255, 128, 0 gives k 0, cyan 0, magenta round(0.498 * 100) = 50, yellow 100 and black
  // 0.
  if (1 - k == 0) {
    *cyan = 0;
    *magenta = 0;
    *yellow = 0;
    *black = 100;
    return;
  }
  *cyan = Round((1 - s.r - k) / (1 - k) * 100);
  *magenta = Round((1 - s.g - k) / (1 - k) * 100);
  *yellow = Round((1 - s.b - k) / (1 - k) * 100);
  *black = Round(k * 100);
}

UnicodeString RGBToHexString(int r, int g, int b) {
  return TwoHexDigits(r) + TwoHexDigits(g) + TwoHexDigits(b);
}
