#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "system/UnicodeString.h"

enum TRegExOption : std::uint8_t {
  roNone,
  roIgnoreCase,
  roMultiLine,
  roExplicitCapture,
  roCompiled,
  roSingleLine,
  roIgnorePatternSpace,
  roNotEmpty,
};

// A set of TRegExOption; {} is the empty set.
class TRegExOptions {
 public:
  TRegExOptions() = default;
  TRegExOptions(std::initializer_list<TRegExOption> options);

  bool Contains(TRegExOption option) const { return (bits_ & Bit(option)) != 0; }
  TRegExOptions& operator<<(TRegExOption option);
  TRegExOptions& operator>>(TRegExOption option);
  friend bool operator==(const TRegExOptions&, const TRegExOptions&) = default;

 private:
  static std::uint16_t Bit(TRegExOption option) { return static_cast<std::uint16_t>(1u << option); }
  std::uint16_t bits_ = 0;
};

// A regular expression in PCRE syntax, matched on UTF-16 text. A pattern that does not compile raises
// ERegularExpressionError with PCRE's message and the offset where it failed.
class TRegEx {
 public:
  explicit TRegEx(const UnicodeString& pattern, TRegExOptions options = {});

  bool IsMatch(const UnicodeString& input) const;
  static bool IsMatch(const UnicodeString& input, const UnicodeString& pattern, TRegExOptions options = {});

  // The pattern that matches `text` literally.
  static UnicodeString Escape(const UnicodeString& text);

 private:
  struct Compiled;
  std::shared_ptr<const Compiled> compiled_;
  TRegExOptions options_;
};
