#include "tables/statistics_file_source.h"

#include <readstat.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kov {
namespace {

// ReadStat's view of the bytes: a file it may seek in and read from.
struct ByteFile {
  const std::string* bytes = nullptr;
  readstat_off_t at = 0;
};

int openBytes(const char*, void*) { return 0; }
int closeBytes(void*) { return 0; }

readstat_off_t seekBytes(readstat_off_t offset, readstat_io_flags_t whence, void* io) {
  ByteFile& f = *static_cast<ByteFile*>(io);
  const auto size = static_cast<readstat_off_t>(f.bytes->size());
  readstat_off_t to = offset;
  if (whence == READSTAT_SEEK_CUR) to += f.at;
  if (whence == READSTAT_SEEK_END) to += size;
  if (to < 0 || to > size) return -1;
  f.at = to;
  return to;
}

ssize_t readBytes(void* into, size_t count, void* io) {
  ByteFile& f = *static_cast<ByteFile*>(io);
  const size_t left = f.bytes->size() - static_cast<size_t>(f.at);
  const size_t n = count < left ? count : left;
  if (n == 0) return 0;  // ReadStat may ask for nothing, into no buffer
  std::memcpy(into, f.bytes->data() + f.at, n);
  f.at += static_cast<readstat_off_t>(n);
  return static_cast<ssize_t>(n);
}

readstat_error_t noProgress(long, readstat_progress_handler, void*, void*) { return READSTAT_OK; }

// One cell as the file holds it; texts are made only when a row is asked for.
struct Cell {
  enum Kind : uint8_t { missing, whole, single, real, text };
  double number = 0;
  int32_t string = -1;  // index into Parsed::strings
  Kind kind = missing;
};

// Everything the parser's callbacks hand over: the dictionary from the
// first parse, the cells of the columns read from the second.
struct Parsed {
  std::vector<std::string> names;
  std::vector<bool> isString;
  std::vector<std::string> labelSetOf;                 // per column; "" for none
  std::vector<std::string> variableLabels;             // per column; "" for none
  std::vector<std::vector<std::string>> missingCodes;  // per column: its user-missing codes
  std::vector<std::pair<std::string, std::pair<double, std::string>>> labelEntries;
  // The longest name of a set of value labels the file can hold: ReadStat
  // hands a Stata file's name over straight from its fixed field, with no
  // end where the field is full.
  size_t labelSetNameField = std::string::npos;

  std::vector<int> slotOf;  // per column: its place in a row of `cells`, -1 when not read
  size_t slots = 0;
  std::vector<Cell> cells;  // row by row, `slots` a row
  std::vector<std::string> strings;
  long rows = 0;
};

std::string labelSetName(const Parsed& p, const char* name) {
  return name ? std::string(name, strnlen(name, p.labelSetNameField)) : std::string();
}

int onMetadata(readstat_metadata_t* metadata, void* ctx) {
  Parsed& p = *static_cast<Parsed*>(ctx);
  if (p.labelSetNameField == std::string::npos) return READSTAT_HANDLER_OK;
  // Stata's formats: 33 bytes from 110 on (Stata 7, the first with long
  // names), 129 from 118 on, 9 before.
  const int version = readstat_get_file_format_version(metadata);
  p.labelSetNameField = version >= 118 ? 129 : version >= 110 ? 33 : 9;
  return READSTAT_HANDLER_OK;
}

// The shortest decimal text that reads back as `value`; plain digits for
// the sizes data are measured in, the exponent form beyond them.
template <class Number>
std::string shortestText(Number value) {
  std::array<char, 400> buffer{};
  const double size = std::fabs(static_cast<double>(value));
  const auto form =
      size == 0 || (size >= 1e-6 && size < 1e15) ? std::chars_format::fixed : std::chars_format::scientific;
  auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, form).ptr;
  return std::string(buffer.data(), end);
}

// A user-missing code as the file writes it; a range open at one end
// reaches "lowest" or "highest", as SPSS says.
std::string codeText(readstat_value_t value) {
  if (readstat_value_type_class(value) == READSTAT_TYPE_CLASS_STRING) {
    const char* s = readstat_string_value(value);
    return "\"" + std::string(s ? s : "") + "\"";
  }
  const double v = readstat_double_value(value);
  if (std::isinf(v) || std::fabs(v) >= 1.7e308) return v < 0 ? "lowest" : "highest";
  return shortestText(v);
}

int onVariable(int index, readstat_variable_t* variable, const char* valueLabels, void* ctx) {
  Parsed& p = *static_cast<Parsed*>(ctx);
  const auto at = static_cast<size_t>(index);
  if (p.names.size() <= at) {
    p.names.resize(at + 1);
    p.isString.resize(at + 1);
    p.labelSetOf.resize(at + 1);
    p.variableLabels.resize(at + 1);
    p.missingCodes.resize(at + 1);
  }
  const char* name = readstat_variable_get_name(variable);
  p.names[at] = name ? name : "";
  const char* label = readstat_variable_get_label(variable);
  p.variableLabels[at] = label ? label : "";
  for (int r = 0; r < readstat_variable_get_missing_ranges_count(variable); ++r) {
    std::string code = codeText(readstat_variable_get_missing_range_lo(variable, r));
    const std::string hi = codeText(readstat_variable_get_missing_range_hi(variable, r));
    if (hi != code) code.append(" to ").append(hi);
    p.missingCodes[at].push_back(code);
  }
  p.isString[at] = readstat_variable_get_type_class(variable) == READSTAT_TYPE_CLASS_STRING;
  p.labelSetOf[at] = labelSetName(p, valueLabels);
  return READSTAT_HANDLER_OK;
}

int onValueLabel(const char* set, readstat_value_t value, const char* label, void* ctx) {
  Parsed& p = *static_cast<Parsed*>(ctx);
  if (readstat_value_type_class(value) == READSTAT_TYPE_CLASS_STRING || readstat_value_is_tagged_missing(value))
    return READSTAT_HANDLER_OK;
  p.labelEntries.push_back({labelSetName(p, set), {readstat_double_value(value), label ? label : ""}});
  return READSTAT_HANDLER_OK;
}

int onValue(int row, readstat_variable_t* variable, readstat_value_t value, void* ctx) {
  Parsed& p = *static_cast<Parsed*>(ctx);
  const auto column = static_cast<size_t>(readstat_variable_get_index(variable));
  // A file whose data do not match its dictionary is damaged.
  if (row < 0 || column >= p.slotOf.size()) return READSTAT_HANDLER_ABORT;
  if (row >= p.rows) {
    p.rows = row + 1;
    p.cells.resize(static_cast<size_t>(p.rows) * p.slots);
  }
  const int slot = p.slotOf[column];
  if (slot < 0) return READSTAT_HANDLER_OK;
  Cell& cell = p.cells[static_cast<size_t>(row) * p.slots + static_cast<size_t>(slot)];
  if (readstat_value_is_missing(value, variable)) return READSTAT_HANDLER_OK;
  switch (readstat_value_type(value)) {
    case READSTAT_TYPE_STRING:
    case READSTAT_TYPE_STRING_REF: {
      const char* s = readstat_string_value(value);
      cell.kind = Cell::text;
      cell.string = static_cast<int32_t>(p.strings.size());
      p.strings.emplace_back(s ? s : "");
      break;
    }
    case READSTAT_TYPE_INT8:
    case READSTAT_TYPE_INT16:
    case READSTAT_TYPE_INT32:
      cell.kind = Cell::whole;
      cell.number = readstat_double_value(value);
      break;
    case READSTAT_TYPE_FLOAT:
      cell.kind = Cell::single;
      cell.number = readstat_float_value(value);
      break;
    case READSTAT_TYPE_DOUBLE:
      cell.kind = Cell::real;
      cell.number = readstat_double_value(value);
      // The system-missing value of a file whose writer did not mark it so.
      if (!std::isfinite(cell.number)) cell.kind = Cell::missing;
      break;
  }
  return READSTAT_HANDLER_OK;
}

std::string cellText(const Parsed& p, const Cell& cell) {
  switch (cell.kind) {
    case Cell::missing: return {};
    case Cell::whole: return std::to_string(static_cast<long long>(cell.number));
    case Cell::single: return shortestText(static_cast<float>(cell.number));
    case Cell::real: return shortestText(cell.number);
    case Cell::text: return p.strings[static_cast<size_t>(cell.string)];
  }
  return {};
}

// ReadStat's own words where they speak of the kind of file; its other
// messages speak of writing ("The provided note is too long") or of its
// own memory, and here only mean that the file is damaged.
std::string whatIsWrong(readstat_error_t error) {
  switch (error) {
    // The bytes are all in memory: a read or a seek fails only past their end.
    case READSTAT_ERROR_READ:
    case READSTAT_ERROR_SEEK: return "it ends too soon";
    // A count in the header asks for more than any file of this size holds.
    case READSTAT_ERROR_MALLOC: return "a count in its header is beyond what it holds: it is damaged";
    case READSTAT_ERROR_UNSUPPORTED_COMPRESSION:
    case READSTAT_ERROR_UNSUPPORTED_CHARSET:
    case READSTAT_ERROR_UNSUPPORTED_FILE_FORMAT_VERSION:
    case READSTAT_ERROR_PARSE: return readstat_error_message(error);
    default: return "it is damaged";
  }
}

readstat_error_t parse(StatisticsFormat format, const std::string& bytes, Parsed& p, bool values);

// The file's dictionary at once; its cases at the first row asked for, of
// the columns the import said it reads, so a wide file's other columns
// cost no memory.
class StatisticsFileTable : public TableSource {
 public:
  StatisticsFileTable(std::string bytes, StatisticsFormat format) : bytes_(std::move(bytes)), format_(format) {
    if (format_ == StatisticsFormat::spssPortable) repairPortableCharacterTable(bytes_);
    if (format_ == StatisticsFormat::stata) p_.labelSetNameField = 9;  // until the file's version is known
    if (!failed(parse(format_, bytes_, p_, false))) {
      labels_.resize(p_.names.size());
      for (size_t c = 0; c < p_.names.size(); ++c)
        for (const auto& [set, entry] : p_.labelEntries)
          if (!p_.labelSetOf[c].empty() && set == p_.labelSetOf[c]) labels_[c][entry.first] = entry.second;
    }
    p_.labelEntries.clear();
    p_.slotOf.assign(p_.names.size(), -1);
    for (size_t c = 0; c < p_.names.size(); ++c) p_.slotOf[c] = static_cast<int>(c);
    p_.slots = p_.names.size();
  }

  const std::vector<std::string>& columnNames() const override { return p_.names; }

  // Only these columns' cells are read; the others' stay "".
  void readOnly(const std::vector<int>& columns) override {
    if (read_) return;
    p_.slotOf.assign(p_.names.size(), -1);
    p_.slots = 0;
    for (int c : columns)
      if (c >= 0 && static_cast<size_t>(c) < p_.names.size() && p_.slotOf[static_cast<size_t>(c)] < 0)
        p_.slotOf[static_cast<size_t>(c)] = static_cast<int>(p_.slots++);
  }

  bool nextRow(std::vector<std::string>& cells) override {
    if (!read_) {
      read_ = true;
      if (fault_.empty() && failed(parse(format_, bytes_, p_, true))) p_.rows = 0;
      if (p_.cells.size() < static_cast<size_t>(p_.rows) * p_.slots)
        p_.cells.resize(static_cast<size_t>(p_.rows) * p_.slots);
    }
    if (!fault_.empty() || next_ >= p_.rows) return false;
    cells.resize(p_.names.size());
    for (size_t c = 0; c < p_.names.size(); ++c) {
      const int slot = p_.slotOf[c];
      if (slot >= 0)
        cells[c] = cellText(p_, p_.cells[static_cast<size_t>(next_) * p_.slots + static_cast<size_t>(slot)]);
    }
    ++next_;
    return true;
  }

  long rowNumber() const override { return next_; }

  std::string fault() const override { return fault_; }

  bool namesInFirstRow() const override { return false; }

  std::map<double, std::string> valueLabels(int column) const override {
    if (column < 0 || static_cast<size_t>(column) >= labels_.size()) return {};
    return labels_[static_cast<size_t>(column)];
  }

  bool isStringColumn(int column) const override {
    return column >= 0 && static_cast<size_t>(column) < p_.isString.size() && p_.isString[static_cast<size_t>(column)];
  }

  std::string variableLabel(int column) const override {
    if (column < 0 || static_cast<size_t>(column) >= p_.variableLabels.size()) return {};
    return p_.variableLabels[static_cast<size_t>(column)];
  }

  std::vector<std::string> userMissingCodes(int column) const override {
    if (column < 0 || static_cast<size_t>(column) >= p_.missingCodes.size()) return {};
    return p_.missingCodes[static_cast<size_t>(column)];
  }

 private:
  bool failed(readstat_error_t error) {
    if (error == READSTAT_OK) return false;
    fault_ = "not " + statisticsFileKind(format_) + " KOV can read (" + whatIsWrong(error) +
             "); save it again from the program that made it, or as CSV, and import that";
    return true;
  }

  std::string bytes_;
  StatisticsFormat format_;
  Parsed p_;
  std::vector<std::map<double, std::string>> labels_;
  std::string fault_;
  bool read_ = false;
  long next_ = 0;
};

readstat_error_t parse(StatisticsFormat format, const std::string& bytes, Parsed& p, bool values) {
  ByteFile file{&bytes, 0};
  readstat_parser_t* parser = readstat_parser_init();
  if (!parser) return READSTAT_ERROR_MALLOC;
  readstat_set_open_handler(parser, openBytes);
  readstat_set_close_handler(parser, closeBytes);
  readstat_set_seek_handler(parser, seekBytes);
  readstat_set_read_handler(parser, readBytes);
  readstat_set_update_handler(parser, noProgress);
  readstat_set_io_ctx(parser, &file);
  readstat_set_metadata_handler(parser, onMetadata);
  if (values) {
    // ReadStat's .sav reader sets its variables up only for a variable handler.
    readstat_set_variable_handler(
        parser, [](int, readstat_variable_t*, const char*, void*) { return static_cast<int>(READSTAT_HANDLER_OK); });
    readstat_set_value_handler(parser, onValue);
  } else {
    readstat_set_variable_handler(parser, onVariable);
    readstat_set_value_label_handler(parser, onValueLabel);
  }
  // ReadStat's reader of each format, in the order of StatisticsFormat.
  using Reader = readstat_error_t (*)(readstat_parser_t*, const char*, void*);
  constexpr Reader readers[] = {readstat_parse_sav, readstat_parse_por, readstat_parse_dta, readstat_parse_sas7bdat,
                                readstat_parse_xport};
  static_assert(static_cast<int>(StatisticsFormat::sasTransport) == 4);
  const readstat_error_t error = readers[static_cast<int>(format)](parser, "", &p);
  readstat_parser_free(parser);
  return error;
}

// The byte of each logical place of a portable file's first lines: its
// lines are 80 places long, a shorter one padded with blanks, and a line end
// is LF or CR LF. Places that are padding have no byte (npos).
std::vector<size_t> portablePlaces(const std::string& bytes, size_t count) {
  constexpr size_t kLine = 80;
  std::vector<size_t> places;
  size_t column = 0;
  for (size_t i = 0; i < bytes.size() && places.size() < count; ++i) {
    const char b = bytes[i];
    if (b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    if (b == '\n') {
      for (; column < kLine && places.size() < count; ++column) places.push_back(std::string::npos);
      column = 0;
      continue;
    }
    places.push_back(i);
    ++column;
  }
  return places;
}

}  // namespace

void repairPortableCharacterTable(std::string& bytes) {
  // Five 40-byte splash strings, then the table: a byte for each of 256
  // characters, the first 64 of them control characters nobody reads.
  constexpr size_t kTable = 200, kSize = 256, kFirstRead = 64;
  const std::vector<size_t> places = portablePlaces(bytes, kTable + kSize);
  if (places.size() < kTable + kSize) return;
  std::array<bool, 256> used{};
  for (size_t i = 0; i < kSize; ++i)
    if (places[kTable + i] != std::string::npos) used[static_cast<unsigned char>(bytes[places[kTable + i]])] = true;
  // Fresh bytes come from the upper half, which no line end or blank uses.
  int fresh = 0x80;
  std::array<bool, 256> meant{};
  for (size_t i = kFirstRead; i < kSize; ++i) {
    const size_t at = places[kTable + i];
    if (at == std::string::npos) continue;
    const auto b = static_cast<unsigned char>(bytes[at]);
    if (!meant[b]) {
      meant[b] = true;
      continue;
    }
    while (fresh < 0x100 && used[static_cast<size_t>(fresh)]) ++fresh;
    if (fresh == 0x100) return;
    used[static_cast<size_t>(fresh)] = true;
    bytes[at] = static_cast<char>(fresh);
  }
}

std::unique_ptr<TableSource> statisticsFileSource(std::string bytes, StatisticsFormat format) {
  return std::make_unique<StatisticsFileTable>(std::move(bytes), format);
}

}  // namespace kov
