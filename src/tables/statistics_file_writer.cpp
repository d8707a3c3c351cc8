#include "tables/statistics_file_writer.h"

#include <readstat.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>

#include "platform/cp437.h"

namespace kov {
namespace {

constexpr const char* kGroupName = "group";

std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool reserved(StatisticsFormat format, const std::string& name) {
  // SPSS's words are reserved in any case; Stata's only as written.
  static const std::set<std::string> spss = {"all", "and", "by",  "eq", "ge", "gt",  "le",
                                             "lt",  "ne",  "not", "or", "to", "with"};
  static const std::set<std::string> stata = {"byte", "double", "float", "if",    "in",
                                              "int",  "long",   "strL",  "using", "with"};
  if (format != StatisticsFormat::stata) return spss.count(lowered(name)) > 0;
  if (stata.count(name) > 0) return true;
  // str1, str2, ...: Stata's string types.
  return name.size() > 3 && name.starts_with("str") &&
         std::all_of(name.begin() + 3, name.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

size_t longestName(StatisticsFormat format) { return format == StatisticsFormat::stata ? 32 : 64; }

// Letters, digits and "_" kept; every other character (a UTF-8 sequence
// counting as one) becomes "_", a run of them one, none at either end.
std::string legalCharacters(const std::string& name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto b = static_cast<unsigned char>(name[i]);
    if (isUtf8Continuation(b)) continue;
    const bool keep = b < 0x80 && (std::isalnum(b) || b == '_');
    if (keep && b != '_') {
      out += static_cast<char>(b);
    } else if (!out.empty() && out.back() != '_') {
      out += '_';
    }
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  return out;
}

ssize_t appendBytes(const void* data, size_t length, void* ctx) {
  static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), length);
  return static_cast<ssize_t>(length);
}

}  // namespace

void DisplayPlaces::see(double value) {
  char buffer[400];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
  const std::string_view text(buffer, static_cast<size_t>(end - buffer));
  const size_t point = std::min(text.find('.'), text.size());
  whole_ = std::max(whole_, point);
  if (point < text.size()) decimals_ = std::max(decimals_, text.size() - point - 1);
}

std::string DisplayPlaces::format(StatisticsFormat format) const {
  // The largest both packages take; a value beyond them is still written whole.
  const size_t decimals = std::min<size_t>(decimals_, 16);
  const size_t width = std::min<size_t>(whole_ + (decimals > 0 ? decimals + 1 : 0), 40);
  const std::string w = std::to_string(width), d = std::to_string(decimals);
  return format == StatisticsFormat::stata ? "%" + w + "." + d + "f" : "F" + w + "." + d;
}

struct StatisticsFileWriter::State {
  StatisticsFormat format;
  readstat_writer_t* w = readstat_writer_init();
  std::string bytes;
  readstat_variable_t* group = nullptr;
  std::vector<readstat_variable_t*> columns;
  std::string problem;

  // The problem of a failed step, said once; every later step is refused.
  std::string failed(readstat_error_t error) {
    if (error != READSTAT_OK && problem.empty())
      problem = std::string("the ") + statisticsPackageName(format) + " file cannot be written (" +
                readstat_error_message(error) + ")";
    return problem;
  }
};

StatisticsFileWriter::StatisticsFileWriter(StatisticsFormat format, bool compressed)
    : state_(std::make_unique<State>()) {
  state_->format = format;
  if (state_->w) readstat_set_data_writer(state_->w, appendBytes);
  if (state_->w && compressed && format == StatisticsFormat::spss)
    state_->failed(readstat_writer_set_compression(state_->w, READSTAT_COMPRESS_BINARY));
}

StatisticsFileWriter::~StatisticsFileWriter() {
  if (state_->w) readstat_writer_free(state_->w);
}

std::string StatisticsFileWriter::begin(const std::vector<std::string>& kovNames,
                                        const std::vector<DisplayPlaces>& places, long rows, int groups,
                                        std::vector<std::string>& notes) {
  State& st = *state_;
  if (!st.w) return st.failed(READSTAT_ERROR_MALLOC);
  if (!st.problem.empty()) return st.problem;
  const bool stata = st.format == StatisticsFormat::stata;
  const std::vector<std::string> names = variableNamesFor(st.format, kovNames);

  // Stata labels whole numbers only; the group is one either way.
  readstat_label_set_t* labels = readstat_add_label_set(st.w, READSTAT_TYPE_INT32, kGroupName);
  for (int g = 1; g <= std::max(1, groups); ++g)
    readstat_label_int32_value(labels, g, ("Group " + std::to_string(g)).c_str());
  st.group = readstat_add_variable(st.w, kGroupName, stata ? READSTAT_TYPE_INT8 : READSTAT_TYPE_DOUBLE, 0);
  readstat_variable_set_label_set(st.group, labels);
  readstat_variable_set_measure(st.group, READSTAT_MEASURE_NOMINAL);
  readstat_variable_set_format(st.group, stata ? "%2.0f" : "F2.0");
  for (size_t v = 0; v < names.size(); ++v) {
    readstat_variable_t* column = readstat_add_variable(st.w, names[v].c_str(), READSTAT_TYPE_DOUBLE, 0);
    readstat_variable_set_measure(column, READSTAT_MEASURE_SCALE);
    readstat_variable_set_format(column, (v < places.size() ? places[v] : DisplayPlaces()).format(st.format).c_str());
    st.columns.push_back(column);
    if (names[v] == kovNames[v]) continue;
    // The label keeps the name as KOV had it.
    readstat_variable_set_label(column, kovNames[v].c_str());
    notes.push_back("variable " + std::to_string(v + 1) + " \"" + kovNames[v] + "\" is named " + names[v] + " there (" +
                    statisticsPackageName(st.format) + " takes letters, digits and _ in a name), its label \"" +
                    kovNames[v] + "\"");
  }
  readstat_error_t error =
      stata ? readstat_begin_writing_dta(st.w, &st.bytes, rows) : readstat_begin_writing_sav(st.w, &st.bytes, rows);
  if (error == READSTAT_OK) error = readstat_validate_metadata(st.w);
  if (error == READSTAT_OK) error = readstat_validate_variable(st.w, st.group);
  for (readstat_variable_t* column : st.columns)
    if (error == READSTAT_OK) error = readstat_validate_variable(st.w, column);
  return st.failed(error);
}

std::string StatisticsFileWriter::row(int group, const std::vector<double>& values) {
  State& st = *state_;
  if (!st.problem.empty()) return st.problem;
  readstat_error_t error = readstat_begin_row(st.w);
  if (error == READSTAT_OK)
    error = st.format == StatisticsFormat::stata
                ? readstat_insert_int8_value(st.w, st.group, static_cast<int8_t>(group))
                : readstat_insert_double_value(st.w, st.group, group);
  for (size_t v = 0; v < st.columns.size() && error == READSTAT_OK; ++v)
    error = readstat_insert_double_value(st.w, st.columns[v], v < values.size() ? values[v] : 0);
  if (error == READSTAT_OK) error = readstat_end_row(st.w);
  return st.failed(error);
}

std::string StatisticsFileWriter::end() {
  State& st = *state_;
  if (!st.problem.empty()) return st.problem;
  return st.failed(readstat_end_writing(st.w));
}

std::string StatisticsFileWriter::takeBytes() {
  std::string out;
  out.swap(state_->bytes);
  return out;
}

std::vector<std::string> variableNamesFor(StatisticsFormat format, const std::vector<std::string>& names) {
  std::set<std::string> taken = {kGroupName};
  std::vector<std::string> out;
  for (size_t v = 0; v < names.size(); ++v) {
    std::string base = legalCharacters(names[v]);
    if (base.empty()) base = std::string("V").append(std::to_string(v + 1));
    if (!std::isalpha(static_cast<unsigned char>(base[0]))) base.insert(0, "V");
    if (reserved(format, base)) base += "_";
    base.resize(std::min(base.size(), longestName(format)));
    std::string name = base;
    for (int n = 2; taken.count(lowered(name)) > 0; ++n) {
      const std::string suffix = "_" + std::to_string(n);
      name = base.substr(0, std::min(base.size(), longestName(format) - suffix.size())) + suffix;
    }
    taken.insert(lowered(name));
    out.push_back(name);
  }
  return out;
}

}  // namespace kov
