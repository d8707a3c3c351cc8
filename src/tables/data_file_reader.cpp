/*
 * Cuts text items and line characters out of a window of the file's bytes. A byte is looked at
 * with next and then taken, which only moves used_; the file itself moves on once the whole window
 * is used up.
 */
#include "tables/data_file_reader.h"

#include "platform/errors.h"

namespace kov {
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
  // Any other byte stays unread and begins the next line.
  if (next(place) == uint8_t{'\n'}) take(place);
}

std::optional<uint8_t> DataFileReader::readLineChar(int place) {
  std::optional<uint8_t> b = next(place);
  if (!b) return std::nullopt;
  take(place);
  // A line feed without a carriage return before it is returned as a character.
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
    // The scan stopped at a comma or carriage return, so this read cannot raise.
    if (readChar(place) == '\r') endOfLineAfterCarriageReturn(place);
    return item;
  }
  // At 255 characters the next byte stays unread, even a comma, and the next item starts there.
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

}  // namespace kov
