#pragma once
// The reading rules of data files, on the bytes of an open file: text items
// for the header line and the names, single characters for the values, and
// code 26 as the end of the file.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace kov {

class DataFileReader {
 public:
  static constexpr size_t kMaxItem = 255;    // the longest text item
  static constexpr uint8_t kEndOfFile = 26;  // nothing after it is read

  explicit DataFileReader(InputFile& file) : file_(file) {}

  // No byte remains, or the next one is code 26: whatever follows a code 26
  // is never read.
  bool atEnd(int place) { return !next(place); }
  // One text item: leading blanks skipped, then line feeds dropped (blanks
  // after them are part of the item); it ends after a
  // comma, or after a carriage return together with a line feed directly
  // after it, or at the end of the file, or after 255 characters; line feeds
  // inside it are dropped. An item that begins with a double quote runs to
  // the next one (commas and line ends included), and the rest of its line
  // up to a comma or a carriage return is passed over. Raises 62 (at
  // `place`) when the file ends before the item begins.
  std::string readTextItem(int place);
  // The next character of the line being read, or nothing at the line's
  // end: a carriage return (a line feed directly after it goes with it) or
  // the end of the file. A text file read this way is shown line by line
  // without ever holding a line.
  std::optional<uint8_t> readLineChar(int place);
  // The characters of the line being read that stand before its next
  // carriage return, line feed or code 26, as many as are at hand in one
  // piece: handed to `use` (a std::string_view) and taken. Returns false,
  // taking nothing, when the next byte is one of those or the file has
  // ended; readLineChar then reads on. A long line goes in few pieces.
  template <class Use>
  bool takeLineRun(Use use, int place);
  // One character; raises 62 at the end of the file.
  uint8_t readChar(int place) {
    std::optional<uint8_t> b = next(place);
    if (!b) pastTheEnd(place);
    take(place);
    return *b;
  }
  // Takes bytes for as long as `keep` says so, up to the end of the file;
  // returns whether the file has ended. A run of any length costs one scan,
  // so a huge file is passed over quickly.
  template <class Keep>
  bool skipWhile(Keep keep, int place);
  // The same, appending the bytes taken to `into` while it is shorter than
  // `max` (the rest are passed over).
  template <class Keep>
  bool appendWhile(Keep keep, std::string& into, size_t max, int place);
  // The bytes at hand that are not read yet (empty at the end of the
  // file), for a reader that cuts a whole line where it stands; pass(n)
  // then takes the first n of them. A code 26 among them is the caller's
  // to stop at.
  std::span<const uint8_t> atHand(int place) {
    if (used_ == window_.size() && !refill(place)) return {};
    return window_.subspan(used_);
  }
  void pass(size_t n, int place) { advance(n, place); }

 private:
  // The next byte, nothing at the end.
  std::optional<uint8_t> next(int place) {
    if (used_ == window_.size() && !refill(place)) return std::nullopt;
    const uint8_t b = window_[used_];
    if (b == kEndOfFile) return std::nullopt;
    return b;
  }
  void take(int place) { advance(1, place); }
  void advance(size_t n, int place) {
    used_ += n;
    if (used_ == window_.size()) takeWindow(place);
  }
  bool refill(int place);      // false at the end of the file
  void takeWindow(int place);  // the window is used up: take it from the file
  [[noreturn]] static void pastTheEnd(int place);
  void endOfLineAfterCarriageReturn(int place);
  // The file's bytes at hand: window_[used_..] are not read yet. What has
  // been read is taken from the file when the window is used up, so only
  // refilling it is a disk operation.
  InputFile& file_;
  std::span<const uint8_t> window_;
  size_t used_ = 0;
};

template <class Keep>
bool DataFileReader::skipWhile(Keep keep, int place) {
  // Short runs go byte by byte. A long one goes eight bytes at a step
  // through a table of the bytes kept, made once it is needed: without a
  // branch per byte, a 100 MB run takes a few hundredths of a second.
  std::array<uint8_t, 256> kept;  // filled whole before its first use
  bool tableMade = false;
  for (;;) {
    if (!next(place)) return true;
    const uint8_t* start = window_.data() + used_;
    const uint8_t* end = window_.data() + window_.size();
    const uint8_t* p = start;
    const uint8_t* quick = p + std::min<ptrdiff_t>(end - p, 32);
    while (p != quick && *p != kEndOfFile && keep(*p)) ++p;
    if (p == quick && p != end) {
      if (!tableMade) {
        for (int c = 0; c < 256; ++c) kept[c] = c != kEndOfFile && keep(static_cast<uint8_t>(c));
        tableMade = true;
      }
      while (end - p >= 8 &&
             (kept[p[0]] & kept[p[1]] & kept[p[2]] & kept[p[3]] & kept[p[4]] & kept[p[5]] & kept[p[6]] & kept[p[7]]))
        p += 8;
      while (p != end && kept[*p]) ++p;
    }
    advance(static_cast<size_t>(p - start), place);
    if (p != end) return *p == kEndOfFile;
  }
}

template <class Use>
bool DataFileReader::takeLineRun(Use use, int place) {
  if (!next(place)) return false;
  const uint8_t* start = window_.data() + used_;
  size_t length = window_.size() - used_;
  for (uint8_t stop : {uint8_t{'\r'}, uint8_t{'\n'}, kEndOfFile}) {
    if (const void* found = std::memchr(start, stop, length))
      length = static_cast<size_t>(static_cast<const uint8_t*>(found) - start);
  }
  if (length == 0) return false;
  use(std::string_view(reinterpret_cast<const char*>(start), length));
  advance(length, place);
  return true;
}

template <class Keep>
bool DataFileReader::appendWhile(Keep keep, std::string& into, size_t max, int place) {
  while (into.size() < max) {
    if (!next(place)) return true;
    const uint8_t* start = window_.data() + used_;
    const uint8_t* end = window_.data() + window_.size();
    const uint8_t* limit = start + std::min(static_cast<size_t>(end - start), max - into.size());
    const uint8_t* p = start;
    while (p != limit && *p != kEndOfFile && keep(*p)) ++p;
    into.append(reinterpret_cast<const char*>(start), static_cast<size_t>(p - start));
    advance(static_cast<size_t>(p - start), place);
    if (p != limit) return *p == kEndOfFile;
  }
  return skipWhile(keep, place);
}

// Whether a character ends a value: the blank, the line feed, and the
// delimiter when it is one character.
bool isValueSeparator(uint8_t c, std::string_view delimiter);

}  // namespace kov
