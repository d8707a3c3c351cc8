// The reading rules of data files, on small byte strings.
#include "dataset/data_file_loading.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/errors.h"
#include "shell/single_range.h"
#include "support/memory_file.h"

namespace kov {
namespace {

using testing::MemoryFile;

std::string printable(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c < 32) out += "\\x" + std::to_string(c);
    else out += static_cast<char>(c);
  }
  return out;
}

TEST(DataFileReader, TextItems) {
  struct Case {
    std::string bytes;
    std::vector<std::string> items;  // read one after another
    std::string rest;                // what is left unread
  };
  const std::string long300(300, 'x');
  const Case cases[] = {
      {"   Height\r\nWeight\r\n", {"Height", "Weight"}, ""},
      {"Height, cm\r\n", {"Height", "cm"}, ""},                  // a comma cuts the name
      {"Age\rNext", {"Age", "Next"}, ""},                        // CR alone ends it too
      {"Hei\nght\r\n", {"Height"}, ""},                          // a line feed inside is dropped
      {"One\nTwo\r\n", {"OneTwo"}, ""},                          // LF alone does not end an item
      {"\r\nX\r\n", {"", "X"}, ""},                              // an empty line is an empty name
      {"Tail  \r\n", {"Tail  "}, ""},                            // trailing blanks stay
      {"\"a, b\r\nc\"\r\nNext\r\n", {"a, b\r\nc", "Next"}, ""},  // quotes hold commas and line ends
      {"\"q\" junk, after\r\n", {"q", "after"}, ""},
      {"Last", {"Last"}, ""},  // no line end at the end of the file
      {"A\r\n\x1A"
       "B\r\n",
       {"A"},
       "\x1A"
       "B\r\n"},  // nothing after code 26 is read
      {long300 + "\r\n", {std::string(255, 'x'), std::string(45, 'x')}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(printable(c.bytes));
    MemoryFile file(c.bytes);
    DataFileReader reader(file);
    for (const std::string& expected : c.items) EXPECT_EQ(printable(reader.readTextItem(1)), printable(expected));
    EXPECT_EQ(printable(file.rest()), printable(c.rest));
  }
}

TEST(DataFileReader, LinesCharacterByCharacter) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;  // every line until the end of the file
    std::string rest;                // what is left unread
  };
  const Case cases[] = {
      {"", {}, ""},
      {"\x1A", {}, "\x1A"},
      {"One\r\nTwo\r\n", {"One", "Two"}, ""},
      {"One\rTwo", {"One", "Two"}, ""},  // CR alone ends a line; the last needs none
      {"A\nB\r\n", {"A\nB"}, ""},        // LF alone stays in the line
      {"\r\n\r\nX", {"", "", "X"}, ""},  // empty lines
      {"A\r\r\nB", {"A", "", "B"}, ""},  // one line feed goes with each CR
      {"A\r\n\x1A"
       "B\r\n",
       {"A"},
       "\x1A"
       "B\r\n"},  // nothing after code 26 is read
      {"A\r\x1A\n", {"A"}, "\x1A\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(printable(c.bytes));
    MemoryFile file(c.bytes);
    DataFileReader reader(file);
    std::vector<std::string> lines;
    while (!reader.atEnd(1)) {
      std::string line;
      while (std::optional<uint8_t> ch = reader.readLineChar(1)) line += static_cast<char>(*ch);
      lines.push_back(printable(line));
    }
    std::vector<std::string> expected;
    for (const std::string& line : c.lines) expected.push_back(printable(line));
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(printable(file.rest()), printable(c.rest));
  }
}

TEST(DataFileReader, ReadingPastTheEndRaises62) {
  for (std::string bytes : {"", "   ",
                            "\x1A"
                            "3 4\r\n",
                            "\n\n"}) {
    SCOPED_TRACE(printable(bytes));
    MemoryFile file(bytes);
    DataFileReader reader(file);
    try {
      reader.readTextItem(1330);
      FAIL() << "no error";
    } catch (const KovError& e) {
      EXPECT_EQ(e.code(), ErrorCode::inputPastEnd);
      EXPECT_EQ(e.failingPlace(), 1330);
    }
    MemoryFile again(bytes);
    DataFileReader chars(again);
    while (!chars.atEnd(1)) chars.readChar(1);
    EXPECT_THROW(chars.readChar(1), KovError);
  }
}

TEST(DataFileReader, Headers) {
  struct Case {
    std::string line;
    float variables, subjects, groups;
    std::vector<float> sizes;  // groupSizes[1..]
    bool fits;
  };
  const Case cases[] = {
      {" 3  20  2  10  10 ", 3, 20, 2, {10, 10}, true},
      {"3 20", 3, 20, 1, {20}, true},           // two numbers: one group of all subjects
      {"3 20 1 7 8", 3, 20, 1, {20}, true},     // one group: the sizes after it are ignored
      {"3 20 0", 3, 20, 1, {20}, true},         // a group count of 0 reads as 1
      {"2 9 3 4 5", 2, 9, 3, {4, 5, 0}, true},  // a missing size reads as 0
      {"3\t20 2 5 5", 320, 2, 5, {}, false},    // a tab joins the numbers around it
      {"3,20", 3, 0, 1, {0}, true},             // the item was cut at the comma before this
      {"", 0, 0, 1, {0}, true},
      {"11 20 1", 11, 20, 1, {20}, false},
      {"3 201 1", 3, 201, 1, {201}, false},
      {"3 20 11", 3, 20, 11, {}, false},
      {"-1 20 1", -1, 20, 1, {20}, false},
      {"3 20 -2", 3, 20, -2, {20}, false},
      {"10 200 10 20 20 20 20 20 20 20 20 20 20", 10, 200, 10, {20, 20, 20, 20, 20, 20, 20, 20, 20, 20}, true},
      {"1E9 1 1", 1e9f, 1, 1, {1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(printable(c.line));
    DataFileHeader h = parseHeader(c.line);
    EXPECT_EQ(h.variableCount, c.variables);
    EXPECT_EQ(h.subjectCount, c.subjects);
    EXPECT_EQ(h.groupCount, c.groups);
    EXPECT_EQ(h.fitsTable(), c.fits);
    if (c.fits) {
      ASSERT_EQ(h.sizesGiven, static_cast<int>(c.sizes.size()));
      for (size_t g = 0; g < c.sizes.size(); ++g) EXPECT_EQ(h.groupSizes[g + 1], c.sizes[g]) << "group " << g + 1;
    }
  }
}

TEST(DataFileReader, Values) {
  struct Case {
    std::string bytes;
    int variables, subjects;
    std::string delimiter;
    std::vector<std::vector<float>> expected;  // [subject][variable]; NAN: untouched
  };
  const float keep = NAN;
  const Case cases[] = {
      {"   1.50   2.00\r\n   3.00   4.00\r\n\x1A", 2, 2, " ", {{1.5f, 2}, {3, 4}}},
      {"1     2\r\n3 \n 4\r\n", 2, 2, " ", {{1, 2}, {3, 4}}},              // several blanks, LF: one separator
      {"1\n2\n3\n4", 2, 2, " ", {{1, 2}, {3, 4}}},                         // values one to a line
      {"1,2\r\n3, ,4\r\n", 2, 2, ",", {{1, 2}, {3, 4}}},                   // comma delimiter, with blanks
      {"1,2\r\n3,4\r\n", 2, 2, " ", {{1, 3}, {keep, keep}}},               // without it the comma stops the number
      {"1;2\r\n", 2, 1, ";;", {{1, keep}}},                                // a longer delimiter never matches
      {"1 2 9 9\r\n3 4\r\n", 2, 2, " ", {{1, 2}, {3, 4}}},                 // extra values skipped to the line end
      {"1 2\r\n3 4 5\r\n6\r\n", 3, 2, " ", {{1, 2, 3}, {6, keep, keep}}},  // short line continues on the next
      {"1 \r\n2 3\r\n", 3, 1, " ", {{1, 0, 2}}},                           // blank before CR: the CR reads as 0
      {"1 2\r\n3 4", 2, 2, " ", {{1, 2}, {3, 4}}},                         // no final line end: last value whole
      {"1 2\r\n3\x1A"
       "4\r\n5 6\r\n",
       2,
       3,
       " ",
       {{1, 2}, {3, keep}, {keep, keep}}},                           // code 26 mid-values
      {"1 2\r\n", 2, 3, " ", {{1, 2}, {keep, keep}, {keep, keep}}},  // fewer subjects than asked
      {"1234.50 -12.00\r\n", 2, 1, " ", {{1234.5f, -12}}},
      {"   1.001234.50   5.00\r\n", 3, 1, " ", {{1.001234f, 5, keep}}},  // a full field joins its neighbour
      {"%12345.60   2.00\r\n", 2, 1, " ", {{0, 2}}},                     // the overflow mark reads as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(printable(c.bytes) + " delimiter [" + c.delimiter + "]");
    DataSet d;
    for (auto& row : d.values) row.fill(-99);
    MemoryFile file(c.bytes);
    DataFileReader reader(file);
    readValues(reader, d, c.variables, c.subjects, c.delimiter, 1340);
    for (size_t s = 0; s < c.expected.size(); ++s)
      for (size_t v = 0; v < c.expected[s].size(); ++v) {
        float want = std::isnan(c.expected[s][v]) ? -99.0f : c.expected[s][v];
        EXPECT_FLOAT_EQ(d.values[v + 1][s + 1], want) << "subject " << s + 1 << " variable " << v + 1;
      }
  }
}

TEST(DataFileReader, ValuesOfAnEmptyFileRaise62) {
  DataSet d;
  MemoryFile file("\x1A");
  DataFileReader reader(file);
  EXPECT_THROW(readValues(reader, d, 2, 2, " ", 1340), KovError);
}

}  // namespace
}  // namespace kov

namespace kov {
namespace {

// A file that hands its bytes out in windows of a fixed size, as a buffered
// disk file does; the reader must find in it exactly what it finds reading
// byte by byte.
class WindowedFile : public MemoryFile {
 public:
  WindowedFile(std::string bytes, size_t window) : MemoryFile(std::move(bytes)), window_(window) {}
  std::span<const uint8_t> available(int) override {
    const size_t n = std::min(window_, bytes_.size() - pos_);
    return {reinterpret_cast<const uint8_t*>(bytes_.data()) + pos_, n};
  }
  void take(size_t n, int) override { pos_ += n; }

 private:
  size_t window_;
};

// The reading rules as they were written byte by byte, before the reader
// scanned runs of bytes in place: the reference the reader must match.
class ByteReader {
 public:
  explicit ByteReader(InputFile& file) : file_(file) {}
  std::optional<uint8_t> next() {
    std::optional<uint8_t> b = file_.peekByte(0);
    if (b && *b == 26) return std::nullopt;
    return b;
  }
  void take() { file_.readByte(0); }
  bool atEnd() { return !next(); }
  uint8_t readChar() {
    std::optional<uint8_t> b = next();
    if (!b) raiseError(ErrorCode::inputPastEnd, 0);
    take();
    return *b;
  }
  void endOfLineAfterCarriageReturn() {
    if (next() == uint8_t{'\n'}) take();
  }
  std::string readTextItem() {
    std::optional<uint8_t> b;
    while ((b = next()) && *b == ' ') take();
    while (b == uint8_t{'\n'}) {
      take();
      b = next();
    }
    if (!b) raiseError(ErrorCode::inputPastEnd, 0);
    std::string item;
    if (*b == '"') {
      take();
      while ((b = next()) && *b != '"' && item.size() < 255) {
        take();
        item += static_cast<char>(*b);
      }
      if (b == uint8_t{'"'}) take();
      while ((b = next())) {
        take();
        if (*b == ',') break;
        if (*b == '\r') {
          endOfLineAfterCarriageReturn();
          break;
        }
      }
      return item;
    }
    while ((b = next()) && item.size() < 255) {
      take();
      if (*b == ',') break;
      if (*b == '\r') {
        endOfLineAfterCarriageReturn();
        break;
      }
      if (*b != '\n') item += static_cast<char>(*b);
    }
    return item;
  }
  bool readValues(DataSet& data, int variables, int subjects, char delimiter) {
    auto separator = [&](uint8_t c) { return c == ' ' || c == '\n' || c == delimiter; };
    for (int s = 1; s <= subjects; ++s) {
      int v = 1;
      std::string value;
      for (;;) {
        uint8_t c = readChar();
        if (atEnd()) {
          if (!separator(c)) value += static_cast<char>(c);
          data.values[v][s] = numberFromText(value);
          return s == subjects && v == variables && !value.empty();
        }
        if (separator(c)) {
          if (value.empty()) continue;
          data.values[v][s] = numberFromText(value);
          ++v;
          value.clear();
          if (v > variables) {
            while (c != '\n') {
              c = readChar();
              if (atEnd()) return s == subjects;
            }
            break;
          }
          continue;
        }
        value += static_cast<char>(c);
      }
    }
    return true;
  }

 private:
  InputFile& file_;
};

// What a whole read of a file gives: the header item, two names and the
// values, or where it stopped with 62.
std::string referenceReadAll(InputFile& file) {
  ByteReader reader(file);
  std::string out;
  try {
    out += "[" + reader.readTextItem() + "]";
    out += "[" + reader.readTextItem() + "]";
    out += "[" + reader.readTextItem() + "]";
    DataSet d;
    out += reader.readValues(d, 3, 4, ',') ? " whole" : " short";
    for (int s = 1; s <= 4; ++s)
      for (int v = 1; v <= 3; ++v) out += " " + std::to_string(d.values[v][s]);
  } catch (const KovError&) {
    out += " 62";
  }
  return out;
}

std::string readAll(InputFile& file) {
  DataFileReader reader(file);
  std::string out;
  try {
    out += "[" + reader.readTextItem(1) + "]";
    out += "[" + reader.readTextItem(2) + "]";
    out += "[" + reader.readTextItem(3) + "]";
    DataSet d;
    out += readValues(reader, d, 3, 4, ",", 4) ? " whole" : " short";
    for (int s = 1; s <= 4; ++s)
      for (int v = 1; v <= 3; ++v) out += " " + std::to_string(d.values[v][s]);
  } catch (const KovError&) {
    out += " 62";
  }
  return out;
}

TEST(DataFileReader, ReadsAsByteByByteThroughWindowsOfAnySize) {
  std::vector<std::string> files = {
      " 3 4 1\r\nA\r\nB\r\n1 2 3\n4 5 6 7 8\n9,10,,11\r\n12 13 14",
      "\"quoted, item\" rest,\"B\"\r\n" + std::string(300, 'x') + " 1 " + std::string(600, ' ') + "2\n3",
      std::string(1000, ' ') + "\n\n" + std::string(700, '7') +
          ",8\x1a"
          "9 9 9",
      std::string(5000, ' '),
      " 2 2 1\r\n\n  A\r\n\n\nB\r\n" + std::string(1000, '0') + "1.5 -" + std::string(700, '0') + " 0" +
          std::string(400, '0') + ".25\n+00.5",
  };
  // Random files over the bytes the reading rules treat specially.
  const std::string alphabet =
      " ,\r\n\"\x1a"
      "1.5Ex-00";
  uint32_t seed = 13;
  for (int i = 0; i < 3000; ++i) {
    std::string f;
    const int length = static_cast<int>((seed = seed * 1103515245 + 12345) >> 16) % 80;
    for (int j = 0; j < length; ++j) f += alphabet[((seed = seed * 1103515245 + 12345) >> 16) % alphabet.size()];
    files.push_back(f);
  }
  for (const std::string& f : files) {
    MemoryFile byteByByte(f);
    const std::string expected = referenceReadAll(byteByByte);
    MemoryFile oneByteWindows(f);  // the file's own available(): one byte at a time
    ASSERT_EQ(readAll(oneByteWindows), expected) << printable(f);
    for (size_t window : {1, 2, 3, 7, 64, 4096}) {
      WindowedFile windowed(f, window);
      ASSERT_EQ(readAll(windowed), expected) << "window " << window << " file " << printable(f);
    }
  }
}

}  // namespace
}  // namespace kov

namespace kov {
namespace {

// Values of any length read as their numbers in bounded memory: leading
// zeros are not kept, and what follows the first 4096 characters of a value
// is passed over to the next separator.
TEST(DataFileReader, LongValuesReadAsTheirNumbers) {
  struct Case {
    std::string file;
    float first, second;
  };
  const Case cases[] = {
      {std::string(100000, '0') + "1.5 2", 1.5f, 2.0f},
      {"-" + std::string(100000, '0') + "2.5 3", -2.5f, 3.0f},
      {"+" + std::string(5000, '0') + " 4", 0.0f, 4.0f},
      {"0." + std::string(3000, '0') + "1 5", 0.0f, 5.0f},
      {"1.25" + std::string(100000, 'x') + " 6", 1.25f, 6.0f},
      {"7" + std::string(100000, '0') + " 8", kLargestSingle, 8.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(printable(c.file.substr(0, 12)));
    MemoryFile file(c.file);
    DataFileReader reader(file);
    DataSet d;
    readValues(reader, d, 2, 1, " ", 1340);
    EXPECT_EQ(d.values[1][1], c.first);
    EXPECT_EQ(d.values[2][1], c.second);
  }
}

}  // namespace
}  // namespace kov

namespace kov {
namespace {

// A line read in runs (takeLineRun, then readLineChar where a run cannot
// go on) is the line read character by character, in windows of any size;
// code 26 still ends the file and nothing after it is read.
TEST(DataFileReader, LinesInRunsAreTheLinesCharacterByCharacter) {
  const std::string longLine(70000, 'y');
  const std::string texts[] = {
      "",
      "One\r\nTwo\r\n",
      "A\nB\r\nC\rD",
      "\r\n\r\n\n\nX",
      "run\x1A"
      "after\r\n",
      longLine + "\r\n" + longLine + "\n" + "z",
      "tab\tand\x01 controls\x7F\xFF\r\n",
  };
  auto byCharacters = [](InputFile& file) {
    DataFileReader reader(file);
    std::vector<std::string> lines;
    while (!reader.atEnd(1)) {
      std::string line;
      while (std::optional<uint8_t> ch = reader.readLineChar(1)) line += static_cast<char>(*ch);
      lines.push_back(line);
    }
    return lines;
  };
  for (const std::string& text : texts) {
    for (size_t window : {size_t{1}, size_t{3}, size_t{64}, size_t{65536}}) {
      SCOPED_TRACE(printable(text.substr(0, 40)) + " window " + std::to_string(window));
      WindowedFile reference(text, window);
      const std::vector<std::string> expected = byCharacters(reference);
      WindowedFile file(text, window);
      DataFileReader reader(file);
      std::vector<std::string> lines;
      size_t runs = 0;
      while (!reader.atEnd(1)) {
        std::string line;
        for (;;) {
          if (reader.takeLineRun(
                  [&](std::string_view run) {
                    EXPECT_FALSE(run.empty());
                    EXPECT_EQ(run.find_first_of(std::string_view("\r\n\x1A", 3)), std::string_view::npos);
                    line += run;
                    ++runs;
                  },
                  1))
            continue;
          std::optional<uint8_t> ch = reader.readLineChar(1);
          if (!ch) break;
          line += static_cast<char>(*ch);
        }
        lines.push_back(line);
      }
      EXPECT_EQ(lines, expected);
      EXPECT_EQ(file.rest(), reference.rest());
      if (window == 65536 && text.size() > 100000) {
        EXPECT_LE(runs, 6u) << "a long line goes in few pieces";
      }
    }
  }
}

}  // namespace
}  // namespace kov
