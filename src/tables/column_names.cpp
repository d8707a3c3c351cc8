#include "tables/column_names.h"

#include <algorithm>
#include <charconv>

namespace kov {
namespace {

bool sameButForCase(const std::string& a, const std::string& b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

int findColumn(const std::vector<std::string>& names, const std::string& nameOrNumber) {
  auto it = std::find(names.begin(), names.end(), nameOrNumber);
  if (it != names.end()) return static_cast<int>(it - names.begin());
  int found = -1;
  for (size_t c = 0; c < names.size(); ++c) {
    if (!sameButForCase(names[c], nameOrNumber)) continue;
    if (found >= 0) return -1;
    found = static_cast<int>(c);
  }
  if (found >= 0) return found;
  if (nameOrNumber.empty() || nameOrNumber.size() > 6 ||
      !std::all_of(nameOrNumber.begin(), nameOrNumber.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return -1;
  int number = 0;
  std::from_chars(nameOrNumber.data(), nameOrNumber.data() + nameOrNumber.size(), number);  // at most 6 digits
  return number >= 1 && number <= static_cast<int>(names.size()) ? number - 1 : -1;
}

}  // namespace kov
