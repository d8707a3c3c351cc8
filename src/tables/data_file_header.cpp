#include "tables/data_file_header.h"

#include <vector>

#include "shell/number_scan.h"
#include "tables/decimal_number.h"

namespace kov {
namespace {

bool countFits(float count, int max) {
  // Compared as reals first, so that no huge value or NaN is made whole.
  return count > -0.5f && count < static_cast<float>(max) + 0.5f;
}

constexpr long long kMostCounted = 1LL << 50;  // beyond any file's count, far from overflow

// A piece's number made whole, halves away from zero, from its digits as
// written where it is a plain decimal; from its single-precision value
// otherwise (&H and &O numbers, a piece the number stops short in).
long long wholeCount(std::string_view piece, float value) {
  std::string plain;
  for (char c : piece.substr(0, scanNumber(piece).end))
    if (c != ' ' && c != '\t' && c != '\n') plain += c;
  const std::optional<DecimalNumber> n = parseDecimal(plain);
  if (!n) {
    const float capped = value > 1e15f ? 1e15f : (value < -1e15f ? -1e15f : value);
    return static_cast<long long>(capped < 0 ? capped - 0.5f : capped + 0.5f);
  }
  if (n->digits.empty() || n->pointAt < 0) return 0;
  if (n->pointAt > 16) return n->negative ? -kMostCounted : kMostCounted;
  long long whole = 0;
  for (long i = 0; i < n->pointAt; ++i)
    whole = whole * 10 + (static_cast<size_t>(i) < n->digits.size() ? n->digits[static_cast<size_t>(i)] - '0' : 0);
  if (static_cast<size_t>(n->pointAt) < n->digits.size() && n->digits[static_cast<size_t>(n->pointAt)] >= '5') ++whole;
  if (whole > kMostCounted) whole = kMostCounted;
  return n->negative ? -whole : whole;
}

bool hasDigit(std::string_view piece) { return piece.find_first_of("0123456789") != std::string_view::npos; }

}  // namespace

bool DataFileHeader::fitsTable() const {
  return countFits(variableCount, DataFileLimits::kMaxVariables) &&
         countFits(subjectCount, DataFileLimits::kMaxSubjects) && countFits(groupCount, DataFileLimits::kMaxGroups) &&
         groupSizesFit(&groupSizes[1], sizesGiven);
}

bool DataFileHeader::holdsData() const { return wholeNumber(variableCount) >= 1 && wholeNumber(subjectCount) >= 1; }

bool DataFileHeader::tooManySubjects() const {
  return subjectCount >= static_cast<float>(DataFileLimits::kMaxSubjects) + 0.5f;
}

DataFileHeader parseHeader(std::string_view line) {
  // The pieces between blanks: a tab and what follows it belong to the
  // number before it.
  std::vector<std::string_view> pieces;
  for (size_t i = 0;;) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) break;
    size_t end = line.find(' ', i);
    if (end == std::string_view::npos) end = line.size();
    pieces.push_back(line.substr(i, end - i));
    i = end;
  }
  auto number = [&](size_t i) { return i < pieces.size() ? numberFromText(pieces[i]) : 0.0f; };
  auto whole = [&](size_t i) { return i < pieces.size() ? wholeCount(pieces[i], number(i)) : 0LL; };

  DataFileHeader h;
  h.numbersOnly = pieces.size() >= 2;
  for (std::string_view piece : pieces)
    if (scanNumber(piece).end != piece.size() || !hasDigit(piece)) h.numbersOnly = false;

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

  h.variables = whole(0);
  h.subjects = whole(1);
  h.groups = whole(2);
  if (h.groups == 0) h.groups = 1;
  if (h.groups <= 1) h.sizes[1] = h.subjects;
  else if (h.groups <= DataFileLimits::kMaxGroups)
    for (long long g = 1; g <= h.groups; ++g) h.sizes[static_cast<size_t>(g)] = whole(2 + static_cast<size_t>(g));
  return h;
}

std::string headerRefusal(const DataFileHeader& h) {
  if (!h.numbersOnly)
    return "the file does not begin with a data file's header (the counts of variables, subjects and groups)";
  const long long groups = h.groups;
  for (long long count : {h.variables, h.subjects, groups})
    if (count < 0) return "the header gives a negative count (" + std::to_string(count) + ")";
  if (groups > 1 && groups <= DataFileLimits::kMaxGroups)
    for (long long g = 1; g <= groups; ++g)
      if (h.sizes[static_cast<size_t>(g)] < 0)
        return "the header gives a negative count (" + std::to_string(h.sizes[static_cast<size_t>(g)]) + ")";
  if (h.variables < 1 || h.variables > DataFileLimits::kMaxVariables)
    return "the header gives " + std::to_string(h.variables) + " variables; a data file holds 1 to 10";
  if (groups > DataFileLimits::kMaxGroups)
    return "the header gives " + std::to_string(groups) + " groups; a data file holds 1 to 10";
  return "";
}

bool sizesAddUp(const DataFileHeader& h) {
  long long sum = 0;
  for (long long g = 1; g <= h.groups && g <= DataFileLimits::kMaxGroups; ++g) sum += h.sizes[static_cast<size_t>(g)];
  return sum == h.subjects;
}

}  // namespace kov
