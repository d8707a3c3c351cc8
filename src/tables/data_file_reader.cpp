#include "tables/data_file_reader.h"

#include "platform/errors.h"

namespace kov {
namespace {

bool countFits(float count, int max) {
  // Compared as reals first, so that no huge value or NaN is made whole.
  return count > -0.5f && count < static_cast<float>(max) + 0.5f;
}

}  // namespace

bool isValueSeparator(uint8_t c, std::string_view delimiter) {
  return c == ' ' || c == '\n' || (delimiter.size() == 1 && c == static_cast<uint8_t>(delimiter[0]));
}

bool DataFileReader::refill(int place) {
  window_ = file_.available(place);
  used_ = 0;
  return !window_.empty();
}

void DataFileReader::takeWindow(int place) {
  file_.take(used_, place);
  window_ = {};
  used_ = 0;
}

void DataFileReader::pastTheEnd(int place) { raiseError(ErrorCode::inputPastEnd, place); }

void DataFileReader::endOfLineAfterCarriageReturn(int place) {
  if (next(place) == uint8_t{'\n'}) take(place);
}

std::optional<uint8_t> DataFileReader::readLineChar(int place) {
  std::optional<uint8_t> b = next(place);
  if (!b) return std::nullopt;
  take(place);
  if (*b != '\r') return b;
  endOfLineAfterCarriageReturn(place);
  return std::nullopt;
}

std::string DataFileReader::readTextItem(int place) {
  skipWhile([](uint8_t c) { return c == ' '; }, place);
  // Line feeds before the item are dropped, and what follows them begins
  // the item: blanks after them are kept.
  skipWhile([](uint8_t c) { return c == '\n'; }, place);
  std::optional<uint8_t> b = next(place);
  if (!b) raiseError(ErrorCode::inputPastEnd, place);

  std::string item;
  if (*b == '"') {
    take(place);
    while ((b = next(place)) && *b != '"' && item.size() < kMaxItem) {
      take(place);
      item += static_cast<char>(*b);
    }
    if (b == uint8_t{'"'}) take(place);
    // What stands between the closing quote and the item's end is passed over.
    if (skipWhile([](uint8_t c) { return c != ',' && c != '\r'; }, place)) return item;
    if (readChar(place) == '\r') endOfLineAfterCarriageReturn(place);
    return item;
  }
  while ((b = next(place)) && item.size() < kMaxItem) {
    take(place);
    if (*b == ',') break;
    if (*b == '\r') {
      endOfLineAfterCarriageReturn(place);
      break;
    }
    if (*b != '\n') item += static_cast<char>(*b);
  }
  return item;
}

namespace {

// The header line cut into numbers at blanks only: a tab and what follows it
// belong to the number before it.
std::vector<float> headerNumbers(std::string_view line) {
  std::vector<float> numbers;
  size_t i = 0;
  for (;;) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) break;
    size_t end = line.find(' ', i);
    if (end == std::string_view::npos) end = line.size();
    numbers.push_back(numberFromText(line.substr(i, end - i)));
    i = end;
  }
  return numbers;
}

}  // namespace

bool DataFileHeader::fitsTable() const {
  return countFits(variableCount, DataFileLimits::kMaxVariables) &&
         countFits(subjectCount, DataFileLimits::kMaxSubjects) && countFits(groupCount, DataFileLimits::kMaxGroups) &&
         groupSizesFit(&groupSizes[1], sizesGiven);
}

DataFileHeader parseHeader(std::string_view line) {
  std::vector<float> n = headerNumbers(line);
  auto number = [&](size_t i) { return i < n.size() ? n[i] : 0.0f; };
  DataFileHeader h;
  h.variableCount = number(0);
  h.subjectCount = number(1);
  h.groupCount = number(2);
  if (h.groupCount == 0) h.groupCount = 1;
  if (h.groupCount <= 1) {
    h.groupSizes[1] = h.subjectCount;
    h.sizesGiven = 1;
  } else if (h.fitsTable()) {
    h.sizesGiven = wholeNumber(h.groupCount);
    for (int g = 1; g <= h.sizesGiven; ++g) h.groupSizes[g] = number(2 + static_cast<size_t>(g));
  }
  return h;
}

}  // namespace kov
