#include "anova/report_text.h"

#include <sstream>

namespace kov::anova {

std::string rightAligned(const std::string& text, size_t width) {
  return text.size() >= width ? " " + text : std::string(width - text.size(), ' ') + text;
}

std::string leftAligned(const std::string& text, size_t width) {
  return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

void wrapInto(std::vector<std::string>& lines, const std::string& sentence, size_t indent) {
  const std::string margin(indent, ' ');
  std::string line = margin;
  std::istringstream words(sentence);
  for (std::string word; words >> word;) {
    if (line.size() > indent && line.size() + 1 + word.size() > kPageWidth) {
      lines.push_back(line);
      line = margin;
    }
    if (line.size() > indent) line += ' ';
    line += word;
  }
  if (line.size() > indent) lines.push_back(line);
}

}  // namespace kov::anova
