#include "dataset/data_file_loading.h"

#include "platform/errors.h"
#include "shell/error_recovery.h"
#include "shell/number_scan.h"

namespace kov {

void readNames(DataFileReader& reader, const DataFileHeader& h, DataSet& d, int namesPlace) {
  d.variableCount = h.variableCount;
  d.subjectCount = h.subjectCount;
  d.groupCount = h.groupCount;
  for (int g = 1; g <= h.sizesGiven; ++g) d.groupSizes[g] = h.groupSizes[g];
  for (int v = 1; v <= variablesIn(d); ++v) d.variableNames[v] = reader.readTextItem(namesPlace);
}

void readHeaderAndNames(DataFileReader& reader, DataSet& d, int headerPlace, int fitsPlace, int namesPlace) {
  const DataFileHeader h = parseHeader(reader.readTextItem(headerPlace));
  if (!h.fitsTable()) raiseError(ErrorCode::inputPastEnd, fitsPlace);
  readNames(reader, h, d, namesPlace);
}

namespace {

// The longest value text kept: a value is read as a number from its start,
// and no number needs more of it (leading zeros are not kept, see below).
// What follows is passed over, so a file of any size takes bounded memory.
constexpr size_t kMaxValue = 4096;

// Whether a value read so far is a sign or nothing, followed by one zero:
// more zeros after it change nothing, so they are not kept.
bool leadingZero(const std::string& value) { return value == "0" || value == "-0" || value == "+0"; }

// Whether a value's text begins with a number: a digit among what the
// number reading takes of it, or the & of a whole number in another base.
bool beginsWithNumber(std::string_view value) {
  const size_t end = scanNumber(value).end;
  for (size_t i = 0; i < end; ++i)
    if (value[i] >= '0' && value[i] <= '9') return true;
  const size_t first = value.find_first_not_of(" \t\n");
  return first != std::string_view::npos && value[first] == '&';
}

}  // namespace

bool readValues(DataFileReader& reader, DataSet& data, int variables, int subjects, std::string_view delimiter,
                int place, NonNumbers* nonNumbers) {
  auto notSeparator = [&](uint8_t c) { return !isValueSeparator(c, delimiter); };
  auto store = [&](int v, int s, const std::string& value) {
    data.values[v][s] = numberFromText(value);
    if (nonNumbers && !value.empty() && !beginsWithNumber(value) && nonNumbers->count++ == 0) {
      nonNumbers->firstSubject = s;
      nonNumbers->firstVariable = v;
    }
  };
  for (int s = 1; s <= subjects; ++s) {
    int v = 1;
    std::string value;
    // The file ended with the value being assembled: it is stored.
    auto endInValue = [&] {
      store(v, s, value);
      return s == subjects && v == variables && !value.empty();
    };
    for (;;) {
      uint8_t c = reader.readChar(place);
      if (reader.atEnd(place)) {
        if (!isValueSeparator(c, delimiter) && value.size() < kMaxValue && !(c == '0' && leadingZero(value)))
          value += static_cast<char>(c);
        return endInValue();
      }
      if (isValueSeparator(c, delimiter)) {
        if (value.empty()) {
          // A run of separators counts as one, passed over in one scan.
          if (reader.skipWhile([&](uint8_t b) { return isValueSeparator(b, delimiter); }, place)) return endInValue();
          continue;
        }
        store(v, s, value);
        ++v;
        value.clear();
        if (v > variables) {
          // The rest of the line, its line feed included.
          if (c != '\n' && (reader.skipWhile([](uint8_t b) { return b != '\n'; }, place) ||
                            (reader.readChar(place), reader.atEnd(place))))
            return s == subjects;
          break;  // this subject is done
        }
        continue;
      }
      // Values are not cut at the item length of names and headers: a long
      // run of leading zeros still reads as the number after it. The
      // value's characters up to the next separator go in one scan.
      if (value.size() < kMaxValue && !(c == '0' && leadingZero(value))) value += static_cast<char>(c);
      // After a lone sign the next character comes through the loop, so that
      // zeros after the sign are seen as leading zeros.
      if (value == "-" || value == "+") continue;
      if (leadingZero(value) && reader.skipWhile([](uint8_t b) { return b == '0'; }, place)) return endInValue();
      if (reader.appendWhile(notSeparator, value, kMaxValue, place)) return endInValue();
    }
  }
  return true;
}

std::optional<uint8_t> RecoveringInput::peekByte(int p) {
  return attempt(recovery_, [&] { return file_.peekByte(p); });
}

std::optional<uint8_t> RecoveringInput::readByte(int p) {
  return attempt(recovery_, [&] { return file_.readByte(p); });
}

std::span<const uint8_t> RecoveringInput::available(int p) {
  return attempt(recovery_, [&] { return file_.available(p); });
}

void RecoveringInput::take(size_t n, int p) {
  attempt(recovery_, [&] { file_.take(n, p); });
}

}  // namespace kov
