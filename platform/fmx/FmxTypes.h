/*
 * Plain value types with only small helpers: layout, text, form and cursor enumerations, a bit set
 * of font styles, colour and dialog result constants, and float point, size and rectangle types.
 */
#pragma once

#include <cstdint>
#include <initializer_list>

// Enumerations and small value types of the UI framework, with the framework's names.

enum class TAlignLayout {
  None,
  Top,
  Left,
  Right,
  Bottom,
  MostTop,
  MostBottom,
  MostLeft,
  MostRight,
  Client,
  Contents,
  Center,
  VertCenter,
  HorzCenter
};

enum class TTextAlign { Center, Leading, Trailing };

enum class TFormPosition {
  Designed,
  Default,
  DefaultPosOnly,
  DefaultSizeOnly,
  ScreenCenter,
  DesktopCenter,
  MainFormCenter,
  OwnerFormCenter
};

enum class TFmxFormBorderStyle { None, Single, Sizeable, ToolWindow, SizeToolWin };

// A plain enum, so caNone and the rest are names at global scope, unlike the scoped enumerations
// around it.
enum TCloseAction { caNone, caHide, caFree, caMinimize };

enum class TCursor { Default, Arrow, HandPoint, IBeam, Wait };
constexpr TCursor crDefault = TCursor::Default;
constexpr TCursor crArrow = TCursor::Arrow;
constexpr TCursor crHandPoint = TCursor::HandPoint;
constexpr TCursor crIBeam = TCursor::IBeam;

enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };

// A set of font styles, as the framework's TFontStyles.
class TFontStyles {
 public:
  TFontStyles() = default;
  TFontStyles(std::initializer_list<TFontStyle> styles) {
    for (TFontStyle s : styles) bits_ |= Bit(s);
  }
  bool Contains(TFontStyle s) const { return (bits_ & Bit(s)) != 0; }
  TFontStyles& operator<<(TFontStyle s) {
    bits_ |= Bit(s);
    return *this;
  }
  // Removing a style that is not in the set leaves the set unchanged, and adding one twice is the
  // same as adding it once.
  TFontStyles& operator>>(TFontStyle s) {
    bits_ &= ~Bit(s);
    return *this;
  }
  friend TFontStyles operator+(TFontStyles a, TFontStyles b) {
    a.bits_ |= b.bits_;
    return a;
  }
  friend bool operator==(TFontStyles a, TFontStyles b) = default;
  unsigned Bits() const { return bits_; }

 private:
  // Each style is the bit at its position in TFontStyle: fsBold 1, fsItalic 2, fsUnderline 4,
  // fsStrikeOut 8. So {fsBold, fsUnderline} has Bits() 5.
  static unsigned Bit(TFontStyle s) { return 1u << static_cast<unsigned>(s); }
  unsigned bits_ = 0;
};

// Alpha-red-green-blue colour value.
using TAlphaColor = uint32_t;
namespace TAlphaColors {
constexpr TAlphaColor Null = 0x00000000;
constexpr TAlphaColor Black = 0xFF000000;
// The top byte is alpha, then red, green and blue, so Blue is opaque with only the low byte full;
// Null is fully transparent black.
constexpr TAlphaColor Blue = 0xFF0000FF;
constexpr TAlphaColor White = 0xFFFFFFFF;
}  // namespace TAlphaColors
constexpr TAlphaColor claNull = TAlphaColors::Null;
constexpr TAlphaColor claBlue = TAlphaColors::Blue;

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrClose = 8;

struct TPointF {
  float X = 0;
  float Y = 0;
};

struct TSizeF {
  float Width = 0;
  float Height = 0;
  TSizeF() = default;
  TSizeF(float w, float h) : Width(w), Height(h) {}
};

struct TRectF {
  float Left = 0;
  float Top = 0;
  float Right = 0;
  float Bottom = 0;
  TRectF() = default;
  TRectF(float l, float t, float r, float b) : Left(l), Top(t), Right(r), Bottom(b) {}
  // No ordering is enforced: TRectF(10, 20, 110, 70) is 100 wide and 50 high, and swapping Left
  // and Right gives a width of -100.
  float Width() const { return Right - Left; }
  float Height() const { return Bottom - Top; }
  friend bool operator==(const TRectF&, const TRectF&) = default;
};
