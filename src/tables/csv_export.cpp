#include "tables/csv_export.h"

#include <cstring>

#include "platform/cp437.h"
#include "platform/machine.h"
#include "tables/csv_reader.h"
#include "tables/data_file_rows.h"

namespace kov {
namespace {

// memcpy, not std::copy, which GCC makes a memmove with more tests: the
// bytes are a piece of the table's text, no C string to end in a zero.
char* copied(const std::string& from, char* to) {
  std::memcpy(to, from.data(), from.size());  // NOLINT(bugprone-not-null-terminated-result)
  return to + from.size();
}

}  // namespace

std::string writeCsvTable(DataFileRows& rows, OutputFile& out, int place, bool groupLabels) {
  std::string text = "group";
  for (const std::string& name : rows.names()) text += "," + csvField(cp437ToUtf8(name));
  text += "\r\n";
  // Each subject's group, from the sizes in order.
  int group = 1;
  long leftInGroup = rows.groupSize(1);
  auto groupCell = [&] { return (groupLabels ? "Group " : "") + std::to_string(group); };
  std::string cell = groupCell();
  std::vector<std::string> values;
  // The text's first `used` bytes are the table's next: a row is copied
  // into room made for it, not appended piece by piece, and the string
  // grows only while it is shorter than the longest piece yet.
  size_t used = text.size();
  while (rows.nextSubject(values)) {
    while (leftInGroup == 0 && group < rows.groups()) {
      leftInGroup = rows.groupSize(++group);
      cell = groupCell();
    }
    --leftInGroup;
    size_t length = cell.size() + 2;
    for (const std::string& v : values) length += 1 + v.size();
    if (text.size() < used + length) text.resize(used + length);
    char* p = copied(cell, text.data() + used);
    for (const std::string& v : values) {
      *p++ = ',';
      p = copied(v, p);
    }
    *p++ = '\r';
    *p++ = '\n';
    used += length;
    if (used >= (1u << 20)) {
      out.write(std::string_view(text.data(), used), place);
      used = 0;
    }
  }
  if (!rows.refusal().empty()) return rows.refusal();
  out.write(std::string_view(text.data(), used), place);
  return {};
}

}  // namespace kov
