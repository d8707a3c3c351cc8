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
  const std::string line = reader_.readTextItem(place);
  std::vector<long> counts;
  size_t i = 0;
  for (;;) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\r')) ++i;
    if (i == line.size()) break;
    size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\r') ++end;
    std::optional<DecimalNumber> n = parseDecimal(std::string_view(line).substr(i, end - i));
    long value = 0;
    if (!n || !wholeNumberIn(*n, 0, 1L << 50, value)) {
      counts.clear();
      break;
    }
    counts.push_back(value);
    i = end;
  }
  if (counts.size() < 2) {
    refusal_ = "the file does not begin with a data file's header (the counts of variables, subjects and groups)";
    return false;
  }
  if (counts[0] < 1 || counts[0] > DataFileLimits::kMaxVariables) {
    refusal_ = "the header gives " + std::to_string(counts[0]) + " variables; a data file holds 1 to 10";
    return false;
  }
  const long groups = counts.size() > 2 ? std::max(1L, counts[2]) : 1;
  if (groups > DataFileLimits::kMaxGroups) {
    refusal_ = "the header gives " + std::to_string(groups) + " groups; a data file holds 1 to 10";
    return false;
  }
  variables_ = static_cast<int>(counts[0]);
  subjects_ = counts[1];
  groups_ = static_cast<int>(groups);
  // With one group its size is the subject count; with more, the sizes the
  // line does not give are 0, and all must account for every subject.
  long sum = 0;
  for (int g = 1; g <= groups_; ++g) {
    const size_t at = static_cast<size_t>(g) + 2;
    sizes_[static_cast<size_t>(g)] = groups_ == 1 ? subjects_ : (at < counts.size() ? counts[at] : 0);
    sum += sizes_[static_cast<size_t>(g)];
  }
  if (sum != subjects_) {
    refusal_ =
        "the group sizes add up to " + std::to_string(sum) + ", not the " + std::to_string(subjects_) + " subjects";
    return false;
  }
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
