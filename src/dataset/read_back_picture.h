#pragma once
// What a data file must hold so that the reader gives back what was
// written: value fields that each begin with a blank and hold one whole
// number, and names written as the reader takes them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/data_set.h"

namespace kov {

// For data files that KOV itself did not write (an import): the narrowest
// numeric picture ("####.###") in which each of `values` is
// written with a blank before it (so no field joins its neighbour), without
// the overflow mark, and with as many decimals as the value's shortest
// decimal form needs, so that reading the field back gives the same
// single-precision value. Nothing when no picture within the 24-position
// limit does; `failing` is then the index of the first value that made it
// impossible.
std::optional<std::string> pictureThatReadsBack(const std::vector<float>& values, size_t& failing);

// A value no picture up to the field limit writes so that it reads back.
struct UnreadableValue {
  int variable = 0;
  int subject = 0;
  float value = 0;
};

struct FilePicture {
  std::string picture;                     // outputFormat, its integer part widened as far as needed
  std::optional<UnreadableValue> refused;  // set when even the widest picture fails
};

// The picture the save writes the values with: outputFormat itself when
// every field holds one whole number as the reader cuts the line (blank,
// line feed, a one-character delimiter) and is kept apart from the field
// before it by a separator (the first field of a line needs none), else the
// same picture with just enough "#" added to the integer part of its first
// numeric field (blanks before it, for a scientific field), up to the 24
// positions a field may have. Raises 5 (at `place`) for an outputFormat
// that is no picture.
FilePicture pictureForFile(const DataSet& data, int place);

// The name as the save writes it: as it stands when the reader takes it so,
// between double quotes when it holds a comma or begins or ends with a blank
// (or is all blanks, or begins with a quote). Nothing when no form reads
// back: a double quote together with one of those.
std::optional<std::string> nameAsWritten(std::string_view name);

}  // namespace kov
