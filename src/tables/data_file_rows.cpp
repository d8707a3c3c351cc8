#include "tables/data_file_rows.h"

#include <cstdint>

#include "shell/number_form.h"
#include "tables/decimal_number.h"

namespace kov {
namespace {

constexpr size_t kMaxValue = 4096;  // as the loader: longer fields are cut

// A lambda, not a function, so the reader's scans inline it.
constexpr auto isSeparator = [](uint8_t c) { return c == ' ' || c == '\n'; };

// The first blank, line feed or code 26 in [p, end), or end.
const uint8_t* valueEnd(const uint8_t* p, const uint8_t* end) {
  while (p != end && *p != ' ' && *p != '\n' && *p != DataFileReader::kEndOfFile) ++p;
  return p;
}

}  // namespace

DataFileRows::DataFileRows(InputFile& file, int place) : reader_(file), place_(place) {
  if (reader_.atEnd(place)) {
    refusal_ = "the file is empty";
    return;
  }
  if (!readHeader(place)) return;
  for (int v = 1; v <= variables_; ++v) {
    // The same test the loader makes before each name: blanks and line feeds
    // before it do not make a name.
    reader_.skipWhile([](uint8_t c) { return c == ' ' || c == '\n'; }, place);
    if (reader_.atEnd(place)) {
      refusal_ = "the file ends after " + std::to_string(v - 1) + " of its " + std::to_string(variables_) + " names";
      return;
    }
    names_.push_back(reader_.readTextItem(place));
  }
}

bool DataFileRows::readHeader(int place) {
  const DataFileHeader h = parseHeader(reader_.readTextItem(place));
  refusal_ = headerRefusal(h);
  if (!refusal_.empty()) return false;
  if (!sizesAddUp(h)) {
    long long sum = 0;
    for (long long g = 1; g <= h.groups; ++g) sum += h.sizes[static_cast<size_t>(g)];
    refusal_ =
        "the group sizes add up to " + std::to_string(sum) + ", not the " + std::to_string(h.subjects) + " subjects";
    return false;
  }
  variables_ = static_cast<int>(h.variables);
  subjects_ = static_cast<long>(h.subjects);
  groups_ = static_cast<int>(h.groups);
  for (int g = 1; g <= groups_; ++g)
    sizes_[static_cast<size_t>(g)] = static_cast<long>(h.sizes[static_cast<size_t>(g)]);
  return true;
}

void DataFileRows::valueText(std::string_view field, std::string& text) const {
  text.clear();
  std::string_view plain = field;
  while (!plain.empty() && plain.back() == '\r') plain.remove_suffix(1);
  if (DecimalView n; viewDecimal(plain, n)) {
    // Mostly a value is its own shortest form, copied here without a call.
    if (!n.shortest.empty()) text.append(n.shortest);
    else appendDecimalText(text, n);
    return;
  }
  // The general number form without its sign position and trailing blank.
  text = generalNumberForm(numberFromText(field));
  text.pop_back();
  if (text.front() == ' ') text.erase(0, 1);
}

bool DataFileRows::lineAtHand(std::vector<std::string>& values) {
  // Nearly every subject is one line standing whole in the bytes at hand:
  // its values are cut where they stand, in one scan, instead of byte by
  // byte through the reader. Anything else (a subject over more lines, a
  // code 26, a value longer than the loader keeps, a line the bytes at
  // hand cut) is left whole to the general reading.
  const std::span<const uint8_t> bytes = reader_.atHand(place_);
  const uint8_t* p = bytes.data();
  const uint8_t* const end = p + bytes.size();
  for (size_t v = 0; v < values.size(); ++v) {
    while (p != end && *p == ' ') ++p;
    const uint8_t* from = p;
    p = valueEnd(p, end);
    if (p == from || p == end || *p == DataFileReader::kEndOfFile || static_cast<size_t>(p - from) > kMaxValue)
      return false;
    valueText(std::string_view(reinterpret_cast<const char*>(from), static_cast<size_t>(p - from)), values[v]);
  }
  // The rest of the line, its line feed included.
  while (p != end && *p != '\n') {
    if (*p == DataFileReader::kEndOfFile) return false;
    ++p;
  }
  if (p == end) return false;
  reader_.pass(static_cast<size_t>(p + 1 - bytes.data()), place_);
  return true;
}

bool DataFileRows::nextSubject(std::vector<std::string>& values) {
  if (!refusal_.empty() || subject_ == subjects_) return false;
  values.resize(static_cast<size_t>(variables_));
  if (lineAtHand(values)) {
    ++subject_;
    return true;
  }
  auto endedEarly = [&] {
    refusal_ = "the file holds the values of " + std::to_string(subject_) + " of its " + std::to_string(subjects_) +
               " subjects";
    return false;
  };
  for (int v = 0; v < variables_; ++v) {
    if (reader_.skipWhile(isSeparator, place_)) return endedEarly();
    field_.clear();
    const bool ended = reader_.appendWhile([](uint8_t c) { return !isSeparator(c); }, field_, kMaxValue, place_);
    valueText(field_, values[static_cast<size_t>(v)]);
    if (ended) {
      if (v + 1 < variables_) return endedEarly();
      break;
    }
    if (v + 1 == variables_) {
      // The rest of the line, its line feed included.
      if (reader_.readChar(place_) != '\n' && !reader_.skipWhile([](uint8_t c) { return c != '\n'; }, place_))
        reader_.readChar(place_);
    }
  }
  ++subject_;
  return true;
}

}  // namespace kov
