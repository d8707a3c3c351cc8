#pragma once
// Reading a picture: the description is a run of pieces, each either a
// literal text or one field. Reading never fails; whether a field may be used
// (its size, the kind of value) is the writer's business.
#include <cstddef>
#include <string>
#include <string_view>

namespace kov {

struct PictureField {
  enum class Kind { numeric, firstCharacter, fixedText, wholeText };
  Kind kind = Kind::numeric;

  int textWidth = 0;  // fixedText: the backslashes and the blanks between them

  // numeric
  int integerPositions = 0;  // "#", ",", and the places of "**", "$$", "**$"
  int decimals = 0;          // "#" after the point
  bool point = false;
  bool leadingPlus = false;    // "+" before the field
  bool trailingPlus = false;   // "+" after the field
  bool trailingMinus = false;  // "-" after the field
  bool asteriskFill = false;   // "**": leading blanks become asterisks
  bool dollar = false;         // "$$" or "**$": "$" directly before the number
  bool commas = false;         // "," left of the point: digits grouped by threes
  bool exponential = false;    // "^^^^" after the field

  // The digit positions a numeric field asks for (the point and the signs
  // not counted).
  int positions() const { return integerPositions + decimals; }
  // The characters the field takes when the value fits.
  int width() const;
  // Whether a sign is written in the field's own "+" or "-" place rather than
  // taking one of its integer positions.
  bool signOfItsOwn() const { return leadingPlus || trailingPlus || trailingMinus; }
};

struct PicturePiece {
  bool isField = false;
  PictureField field;   // when isField
  std::string literal;  // when not: the characters written as they stand
  size_t next = 0;      // where the following piece starts
};

// The piece that starts at `pos` (pos < picture.size()).
PicturePiece readPicturePiece(std::string_view picture, size_t pos);

// Whether the description holds at least one field.
bool pictureHasField(std::string_view picture);

}  // namespace kov
