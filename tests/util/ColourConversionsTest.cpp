/*
 * Checks the colour conversion functions against a table of worked examples, then against edge
 * cases: inputs outside 0..255, hue wrapping near a full circle, a hue exactly halfway between
 * integers, and a full sweep comparing the two percent scales. Each table row holds one RGB triple
 * and what every conversion must give for it, and the first test walks all rows.
 */
#include "util/ColourConversions.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// One expected result per conversion; hsvPercent serves both the HSV and HSB percent functions,
// and the float HSB result is checked as hsv times 100.
struct Row {
  int r, g, b;
  std::array<float, 3> hsv;
  // Hue, saturation and lightness on a 0..240 scale, so green's 120 degrees is 80; the grey rows
  // expect hue 160, not 0.
  std::array<int, 3> hsl;
  std::array<int, 3> hsvPercent;
  // Hue stays in degrees while saturation and value run 0..255.
  std::array<int, 3> hsv255;
  std::array<int, 4> cmyk;
  const char* hex;
};

// Worked row 10,20,30: max 30, min 10, V = 30/255 = 0.11765, S = 20/30 = 0.66667, blue is the
// maximum so hue = 240 + 60 * (10 - 20) / 20 = 210; CMYK gives C = (1 - 10/30) * 100 = 67 and K =
// (1 - 30/255) * 100 = 88.
const Row kRows[] = {
    {0, 0, 0, {0, 0, 0}, {160, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0, 100}, "000000"},
    {255, 255, 255, {0, 0, 1}, {160, 0, 240}, {0, 0, 100}, {0, 0, 255}, {0, 0, 0, 0}, "FFFFFF"},
    {128, 128, 128, {0, 0, 0.50196f}, {160, 0, 120}, {0, 0, 50}, {0, 0, 128}, {0, 0, 0, 50}, "808080"},
    {255, 0, 0, {0, 1, 1}, {0, 240, 120}, {0, 100, 100}, {0, 255, 255}, {0, 100, 100, 0}, "FF0000"},
    {0, 255, 0, {120, 1, 1}, {80, 240, 120}, {120, 100, 100}, {120, 255, 255}, {100, 0, 100, 0}, "00FF00"},
    {0, 0, 255, {240, 1, 1}, {160, 240, 120}, {240, 100, 100}, {240, 255, 255}, {100, 100, 0, 0}, "0000FF"},
    {255, 0, 255, {300, 1, 1}, {200, 240, 120}, {300, 100, 100}, {300, 255, 255}, {0, 100, 0, 0}, "FF00FF"},
    {255,
     128,
     0,
     {30.1176f, 1, 1},
     {20, 240, 120},
     {30, 100, 100},
     {30, 255, 255},
     {0, 50, 100, 0},
     "FF8000"},
    {10,
     20,
     30,
     {210, 0.66667f, 0.11765f},
     {140, 120, 19},
     {210, 67, 12},
     {210, 170, 30},
     {67, 33, 0, 88},
     "0A141E"},
};

std::string Name(const Row& row) {
  return std::to_string(row.r) + "," + std::to_string(row.g) + "," + std::to_string(row.b);
}

TEST(ColourConversions, EveryFunctionGivesTheTableOfExamples) {
  for (const Row& row : kRows) {
    // Makes each failure name the RGB triple of its row.
    SCOPED_TRACE(Name(row));
    // Starting at -1 makes a function that writes no output fail the check.
    float h = -1, s = -1, v = -1;
    RGBToHSV(row.r, row.g, row.b, &h, &s, &v);
    EXPECT_NEAR(h, row.hsv[0], 1e-3);
    EXPECT_NEAR(s, row.hsv[1], 1e-5);
    EXPECT_NEAR(v, row.hsv[2], 1e-5);

    RGBToHSB(row.r, row.g, row.b, &h, &s, &v);
    EXPECT_NEAR(h, row.hsv[0], 1e-3);
    EXPECT_NEAR(s, row.hsv[1] * 100, 1e-3);
    EXPECT_NEAR(v, row.hsv[2] * 100, 1e-3);

    std::array<int, 3> got{-1, -1, -1};
    RGBToHSL(row.r, row.g, row.b, &got[0], &got[1], &got[2]);
    EXPECT_EQ(got, row.hsl) << "HSL";
    RGBToHSVPercent(row.r, row.g, row.b, &got[0], &got[1], &got[2]);
    EXPECT_EQ(got, row.hsvPercent) << "HSV percent";
    RGBToHSBPercent(row.r, row.g, row.b, &got[0], &got[1], &got[2]);
    EXPECT_EQ(got, row.hsvPercent) << "HSB percent";
    RGBToHSV255(row.r, row.g, row.b, &got[0], &got[1], &got[2]);
    EXPECT_EQ(got, row.hsv255) << "HSV 255";

    std::array<int, 4> cmyk{-1, -1, -1, -1};
    RGBToCMYK(row.r, row.g, row.b, &cmyk[0], &cmyk[1], &cmyk[2], &cmyk[3]);
    EXPECT_EQ(cmyk, row.cmyk) << "CMYK";

    EXPECT_EQ(RGBToHexString(row.r, row.g, row.b).ToUtf8(), row.hex);
  }
}

TEST(ColourConversions, HsbOfGreyIsTheHsvRowTimesOneHundred) {
  float h = -1, s = -1, b = -1;
  RGBToHSB(128, 128, 128, &h, &s, &b);
  EXPECT_EQ(h, 0.0f);
  EXPECT_EQ(s, 0.0f);
  EXPECT_NEAR(b, 50.196f, 1e-3);
}

// The percent function passes 300 and -5 straight through, so saturation reaches 102, while the
// hex text clamps each component into 00..FF.
TEST(ColourConversions, OnlyTheHexTextClampsComponentsOutOfRange) {
  int h = -1, s = -1, v = -1;
  RGBToHSVPercent(300, -5, 128, &h, &s, &v);
  EXPECT_EQ(h, 334);
  EXPECT_EQ(s, 102);
  EXPECT_EQ(v, 118);
  EXPECT_EQ(RGBToHexString(300, -5, 128).ToUtf8(), "FF0080");
  EXPECT_EQ(RGBToHexString(-1, 256, 15).ToUtf8(), "00FF0F");
}

// A red maximum with more blue than green gives a negative sector; each scale wraps it into range.
TEST(ColourConversions, HueOfARedMaximumWithMoreBlueWrapsIntoRange) {
  float hf = -1, sf, vf;
  RGBToHSV(255, 0, 1, &hf, &sf, &vf);
  // Red is the maximum, so hue = 60 * (0 - 1) / 255 = -0.235, which wraps to 359.765.
  EXPECT_NEAR(hf, 360.0f - 60.0f / 255.0f, 1e-3);
  EXPECT_LT(hf, 360.0f);

  int h = -1, s, v;
  // Rounds to a full circle, which is hue 0 on every integer scale.
  RGBToHSVPercent(255, 0, 1, &h, &s, &v);
  EXPECT_EQ(h, 0);
  RGBToHSV255(255, 0, 1, &h, &s, &v);
  EXPECT_EQ(h, 0);
  RGBToHSL(255, 0, 1, &h, &s, &v);
  EXPECT_EQ(h, 0);
  // Hue 360 - 60 * 128/255 = 329.88 gives 330 in degrees and 329.88 * 240/360 = 219.9, rounded to
  // 220.
  RGBToHSL(255, 0, 128, &h, &s, &v);
  EXPECT_EQ(h, 220);
  RGBToHSV255(255, 0, 128, &h, &s, &v);
  EXPECT_EQ(h, 330);
}

// Exactly 342.5 degrees: both percent scales round it away from zero.
TEST(ColourConversions, PercentHueOnAHalfRoundsAwayFromZero) {
  int h = -1, s, v;
  // Red 81 is the maximum and green 57 the minimum: 60 * (57 - 64) / 24 = -17.5, which wraps to
  // 342.5.
  RGBToHSVPercent(81, 57, 64, &h, &s, &v);
  EXPECT_EQ(h, 343);
  RGBToHSBPercent(81, 57, 64, &h, &s, &v);
  EXPECT_EQ(h, 343);
}

TEST(ColourConversions, HsbPercentEqualsHsvPercentOverTheWholeRange) {
  int mismatches = 0;
  for (int r = 0; r <= 255; ++r) {
    for (int g = 0; g <= 255; ++g) {
      for (int b = 0; b <= 255; ++b) {
        std::array<int, 3> hsv{}, hsb{};
        RGBToHSVPercent(r, g, b, &hsv[0], &hsv[1], &hsv[2]);
        RGBToHSBPercent(r, g, b, &hsb[0], &hsb[1], &hsb[2]);
        // Every mismatch is counted, but only the first four are reported, so the failure output
        // stays short.
        if (hsv != hsb && ++mismatches < 5) ADD_FAILURE() << r << "," << g << "," << b;
        if (hsv[0] < 0 || hsv[0] > 359)
          ADD_FAILURE() << "hue " << hsv[0] << " at " << r << "," << g << "," << b;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
