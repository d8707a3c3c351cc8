#include "shell/picture_field.h"

namespace kov {
namespace {

char at(std::string_view s, size_t i) { return i < s.size() ? s[i] : '\0'; }

// Whether a numeric field (without a leading "+") starts here.
bool numericStarts(std::string_view s, size_t p) {
  char c = at(s, p);
  char d = at(s, p + 1);
  return c == '#' || (c == '.' && d == '#') || (c == '$' && d == '$') || (c == '*' && d == '*');
}

PicturePiece readNumeric(std::string_view s, size_t p) {
  PicturePiece piece;
  piece.isField = true;
  PictureField& f = piece.field;
  f.kind = PictureField::Kind::numeric;
  if (at(s, p) == '+') {
    f.leadingPlus = true;
    ++p;
  }
  if (at(s, p) == '*' && at(s, p + 1) == '*') {
    f.asteriskFill = true;
    f.integerPositions += 2;
    p += 2;
    if (at(s, p) == '$') {
      f.dollar = true;
      f.integerPositions += 1;
      ++p;
    }
  } else if (at(s, p) == '$' && at(s, p + 1) == '$') {
    f.dollar = true;
    f.integerPositions += 2;
    p += 2;
  }
  for (; at(s, p) == '#' || at(s, p) == ','; ++p) {
    if (s[p] == ',') f.commas = true;
    ++f.integerPositions;
  }
  if (at(s, p) == '.') {
    f.point = true;
    for (++p; at(s, p) == '#'; ++p) ++f.decimals;
  }
  if (s.substr(p < s.size() ? p : s.size()).starts_with("^^^^")) {
    f.exponential = true;
    p += 4;
  }
  if (!f.leadingPlus) {
    if (at(s, p) == '+') {
      f.trailingPlus = true;
      ++p;
    } else if (at(s, p) == '-') {
      f.trailingMinus = true;
      ++p;
    }
  }
  piece.next = p;
  return piece;
}

PicturePiece textField(PictureField::Kind kind, int width, size_t next) {
  PicturePiece piece;
  piece.isField = true;
  piece.field.kind = kind;
  piece.field.textWidth = width;
  piece.next = next;
  return piece;
}

PicturePiece literal(std::string text, size_t next) {
  PicturePiece piece;
  piece.literal = std::move(text);
  piece.next = next;
  return piece;
}

}  // namespace

int PictureField::width() const {
  switch (kind) {
    case Kind::firstCharacter: return 1;
    case Kind::fixedText: return textWidth;
    case Kind::wholeText: return 0;
    case Kind::numeric: break;
  }
  return (leadingPlus ? 1 : 0) + integerPositions + (point ? 1 : 0) + decimals + (exponential ? 4 : 0) +
         (trailingPlus || trailingMinus ? 1 : 0);
}

PicturePiece readPicturePiece(std::string_view s, size_t p) {
  char c = s[p];
  if (numericStarts(s, p) || (c == '+' && numericStarts(s, p + 1))) return readNumeric(s, p);
  switch (c) {
    case '!': return textField(PictureField::Kind::firstCharacter, 1, p + 1);
    case '&': return textField(PictureField::Kind::wholeText, 0, p + 1);
    case '\\': {
      size_t q = p + 1;
      while (at(s, q) == ' ') ++q;
      if (at(s, q) == '\\') return textField(PictureField::Kind::fixedText, static_cast<int>(q - p + 1), q + 1);
      return literal("\\", p + 1);  // a backslash that opens no field is written as it stands
    }
    case '_':
      // The next character is written literally; an underscore at the very
      // end has nothing to quote and stands for itself.
      if (p + 1 < s.size()) return literal(std::string(1, s[p + 1]), p + 2);
      return literal("_", p + 1);
    default: return literal(std::string(1, c), p + 1);
  }
}

bool pictureHasField(std::string_view picture) {
  for (size_t p = 0; p < picture.size();) {
    PicturePiece piece = readPicturePiece(picture, p);
    if (piece.isField) return true;
    p = piece.next;
  }
  return false;
}

}  // namespace kov
