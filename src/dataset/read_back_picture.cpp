#include "dataset/read_back_picture.h"

#include <algorithm>

#include "platform/errors.h"
#include "shell/number_form.h"
#include "shell/number_scan.h"
#include "shell/picture_field.h"
#include "shell/pictures.h"
#include "tables/data_file_reader.h"

namespace kov {
namespace {

constexpr int kMaxField = 24;  // the longest numeric field a picture may have

std::string pictureOf(int integerPositions, int decimals) {
  std::string p(static_cast<size_t>(integerPositions), '#');
  if (decimals > 0) p += "." + std::string(static_cast<size_t>(decimals), '#');
  return p;
}

bool readsBack(const std::string& picture, float value) {
  std::string field;
  try {
    field = formatPicture(picture, {PictureValue{value}}, 0);
  } catch (const KovError&) {
    return false;
  }
  return !field.empty() && field[0] == ' ' && field.find('%') == std::string::npos && numberFromText(field) == value;
}

// How the picture's first numeric field is widened: where the added
// characters go, which character, and how many may go there; nothing when
// it has no such field. A fixed field widens its integer part with "#". A
// scientific one fills every integer position with digits whatever their
// number (a wider field only moves its point), so it widens by blanks
// written before it instead, which is what the wider fixed field shows.
struct Widening {
  size_t at = 0;
  char added = '#';
  int most = 0;
};

std::optional<Widening> wideningOf(std::string_view picture) {
  for (size_t pos = 0; pos < picture.size();) {
    PicturePiece piece = readPicturePiece(picture, pos);
    if (piece.isField && piece.field.kind == PictureField::Kind::numeric) {
      const int most = std::max(0, kMaxField - piece.field.positions());
      if (piece.field.exponential) return Widening{pos, ' ', most};
      std::string_view field = picture.substr(pos, piece.next - pos);
      size_t at = field.find_first_of("#.");
      if (at == std::string_view::npos) return std::nullopt;
      return Widening{pos + at, '#', most};
    }
    pos = piece.next;
  }
  return std::nullopt;
}

// A field the reader takes back whole: between the separators one number
// and nothing else (no "%" overflow mark, no "$" or "*", no sign after it),
// kept apart from the field before it by a separator at the end of that one
// or at its own start. The first field of a line has nothing before it to
// join.
bool fieldReadsBack(std::string_view field, bool separated, std::string_view delimiter) {
  auto isSeparator = [&](char c) { return isValueSeparator(static_cast<uint8_t>(c), delimiter); };
  if (field.empty() || !(separated || isSeparator(field.front()))) return false;
  size_t begin = 0, end = field.size();
  while (begin < end && isSeparator(field[begin])) ++begin;
  while (end > begin && isSeparator(field[end - 1])) --end;
  std::string_view token = field.substr(begin, end - begin);
  if (token.empty()) return false;
  for (char c : token)
    if (isSeparator(c)) return false;
  ScannedNumber n = scanNumber(token);
  return n.end == token.size() && !n.overflow;
}

}  // namespace

std::optional<std::string> pictureThatReadsBack(const std::vector<float>& values, size_t& failing) {
  int integerPositions = 1, decimals = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    const DecimalDigits d = shortestDigits(values[i]);
    const int digits = static_cast<int>(d.digits.size());
    // Digits before the point (at least the "0" of a fraction), the sign's
    // position, and one more for the blank that keeps fields apart.
    const int integerDigits = d.digits == "0" ? 1 : std::max(1, d.exponent + 1);
    integerPositions = std::max(integerPositions, integerDigits + (d.negative ? 2 : 1));
    if (d.digits != "0") decimals = std::max(decimals, digits - 1 - d.exponent);
    if (integerPositions + decimals + (decimals > 0 ? 1 : 0) > kMaxField) {
      failing = i;
      return std::nullopt;
    }
  }
  const std::string picture = pictureOf(integerPositions, decimals);
  for (size_t i = 0; i < values.size(); ++i) {
    if (!readsBack(picture, values[i])) {
      failing = i;
      return std::nullopt;
    }
  }
  return picture;
}

FilePicture pictureForFile(const DataSet& d, int place) {
  const std::string& format = d.outputFormat;
  std::optional<Widening> widening = wideningOf(format);
  FilePicture out;
  int added = 0;
  auto widened = [&](int extra) {
    std::string p = format;
    if (widening) p.insert(widening->at, static_cast<size_t>(extra), widening->added);
    return p;
  };
  out.picture = format;
  // Wider never hurts a value that already reads back (it only gains blanks
  // in front), so one widening that only grows serves every value.
  auto isSeparator = [&](char c) { return isValueSeparator(static_cast<uint8_t>(c), d.delimiter); };
  for (int s = 1; s <= subjectsIn(d); ++s) {
    bool separated = true;  // the line's start
    for (int v = 1; v <= variablesIn(d); ++v) {
      const float value = d.values[v][s];
      std::string field;
      while (
          !fieldReadsBack(field = formatPicture(out.picture, {PictureValue{value}}, place), separated, d.delimiter)) {
        if (!widening || added >= widening->most) {
          out.picture = format;
          out.refused = UnreadableValue{v, s, value};
          return out;
        }
        out.picture = widened(++added);
      }
      // Widening adds only to the front of a field, so its end stays as it
      // was written.
      separated = isSeparator(field.back());
    }
  }
  return out;
}

std::optional<std::string> nameAsWritten(std::string_view name) {
  bool quoted = name.find_first_of(",\r\n") != std::string_view::npos ||
                (!name.empty() && (name.front() == ' ' || name.back() == ' ' || name.front() == '"'));
  if (!quoted) return std::string(name);
  // A quoted item ends at the next double quote.
  if (name.find('"') != std::string_view::npos) return std::nullopt;
  return "\"" + std::string(name) + "\"";
}

}  // namespace kov
