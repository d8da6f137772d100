// Wildcard masks: WildcardMatch answers as a plain reading of the mask does, and FindCharNoCase finds
// the first byte of either letter case.
//
// Input: one byte of flags (bit 0: match regardless of case), then the mask and the text in UTF-8,
// divided by the first zero byte.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "system/Exception.h"
#include "system/TRegEx.h"
#include "util/WildcardMatching.h"

namespace {

// The mask read as the pattern's pieces say: ? is one character other than a dot, optional in first
// place or before a dot; * is a run of characters other than a line break (the engine's "." never takes
// one); a final ".*" is an optional extension, a dot and then characters other than a dot; anything
// else is itself. The text matches when the pieces can cover all of it.
struct Piece {
  enum Kind { Char, One, OptionalOne, Run, Extension } kind;
  char32_t c = 0;
};

std::u32string CodePoints(const UnicodeString& s) {
  std::u32string out;
  const std::u16string_view v = s.View();
  for (size_t i = 0; i < v.size(); ++i) {
    char32_t c = v[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < v.size() && v[i + 1] >= 0xDC00 && v[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (v[i + 1] - 0xDC00);
      ++i;
    }
    out.push_back(c);
  }
  return out;
}

std::vector<Piece> PiecesOf(const std::u32string& mask) {
  std::vector<Piece> pieces;
  for (size_t i = 0; i < mask.size(); ++i) {
    const char32_t c = mask[i];
    if (c == U'?') {
      const bool optional = i == 0 || (i + 1 < mask.size() && mask[i + 1] == U'.');
      pieces.push_back({optional ? Piece::OptionalOne : Piece::One});
    } else if (c == U'*') {
      pieces.push_back({Piece::Run});
    } else if (c == U'.' && i + 2 == mask.size() && mask[i + 1] == U'*') {
      pieces.push_back({Piece::Extension});
      break;
    } else {
      pieces.push_back({Piece::Char, c});
    }
  }
  return pieces;
}

char32_t Folded(char32_t c, bool ignoreCase) {
  return ignoreCase && c >= U'A' && c <= U'Z' ? c + 32 : c;
}

bool Matches(const std::u32string& text, const std::vector<Piece>& pieces, bool ignoreCase) {
  // reach[j]: the pieces so far can cover the first j characters.
  std::vector<char> reach(text.size() + 1, 0);
  reach[0] = 1;
  for (const Piece& p : pieces) {
    std::vector<char> next(text.size() + 1, 0);
    for (size_t j = 0; j <= text.size(); ++j) {
      if (!reach[j]) continue;
      switch (p.kind) {
        case Piece::Char:
          if (j < text.size() && Folded(text[j], ignoreCase) == Folded(p.c, ignoreCase)) next[j + 1] = 1;
          break;
        case Piece::OptionalOne:
          next[j] = 1;
          [[fallthrough]];
        case Piece::One:
          if (j < text.size() && text[j] != U'.') next[j + 1] = 1;
          break;
        case Piece::Run:
          for (size_t k = j; !next[k]; ++k) {
            next[k] = 1;
            if (k == text.size() || text[k] == U'\n') break;
          }
          break;
        case Piece::Extension:
          next[j] = 1;
          if (j < text.size() && text[j] == U'.') {
            for (size_t k = j + 1; k <= text.size(); ++k) {
              next[k] = 1;
              if (k == text.size() || text[k] == U'.') break;
            }
          }
          break;
      }
    }
    reach.swap(next);
  }
  return reach[text.size()] != 0;
}

bool IsAscii(const std::u32string& s) {
  for (char32_t c : s) {
    if (c >= 0x80) return false;
  }
  return true;
}

void CheckFindCharNoCase(const uint8_t* data, size_t size) {
  if (size == 0) return;
  const char sought = static_cast<char>(data[0]);
  const char* bytes = reinterpret_cast<const char*>(data);
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  const char* expected = nullptr;
  for (size_t i = 0; i < size && !expected; ++i) {
    if (fold(bytes[i]) == fold(sought)) expected = bytes + i;
  }
  if (FindCharNoCase(bytes, &sought, static_cast<int>(size)) != expected) Finding("FindCharNoCase misses");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool ignoreCase = (data[0] & 1) != 0;
  CheckFindCharNoCase(data + 1, size - 1);
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t divide = rest.find('\0');
  const UnicodeString mask = UnicodeString::FromUtf8(rest.substr(0, divide));
  const UnicodeString text =
      divide == std::string_view::npos ? UnicodeString() : UnicodeString::FromUtf8(rest.substr(divide + 1));

  const UnicodeString pattern = WildcardToRegEx(mask);
  if (pattern.SubString(1, 1) != "^" || pattern.SubString(pattern.Length(), 1) != "$")
    Finding("a pattern that is not anchored");

  const bool matched = WildcardMatch(text, mask, !ignoreCase);
  // The backtracking engine on the same pattern agrees, where it answers in reasonable time.
  if (std::count(rest.begin(), rest.begin() + std::min(divide, rest.size()), '*') < 4) {
    TRegExOptions options;
    if (ignoreCase) options << roIgnoreCase;
    try {
      const UnicodeString anchored = pattern.SubString(1, pattern.Length() - 1) + "\\z";
      if (TRegEx::IsMatch(text, anchored, options) != matched) Finding("the two PCRE matchers disagree");
    } catch (const ERegularExpressionError&) {
    }
  }
  const std::u32string maskPoints = CodePoints(mask);
  const std::u32string textPoints = CodePoints(text);
  // Letter case beyond ASCII follows the engine's Unicode tables, which this reading does not repeat.
  if (!ignoreCase || (IsAscii(maskPoints) && IsAscii(textPoints))) {
    if (matched != Matches(textPoints, PiecesOf(maskPoints), ignoreCase))
      Finding(std::string("WildcardMatch says ") + (matched ? "match" : "no match") +
              " against the mask's reading");
  } else if (WildcardMatch(text, mask, true) && !matched) {
    Finding("a match that holds with case fails regardless of case");
  }
  return 0;
}
