#include <gtest/gtest.h>

#include "shell/line_editor.h"

namespace kov {
namespace {

Key ch(char c) { return Key::character(static_cast<uint8_t>(c)); }
Key ext(uint8_t code) { return Key::extended(code); }

struct Step {
  Key key;
  LineEditor::Outcome outcome;
};

LineEditor typeAll(LineEditor e, const std::string& text) {
  for (char c : text) e.apply(ch(c));
  return e;
}

TEST(LineEditor, EditingKeys) {
  struct Case {
    const char* name;
    std::string typed;
    std::vector<Key> keys;
    std::string text;
    size_t cursor;
  };
  const Case cases[] = {
      {"overwrite by default", "abc", {ext(scan::left), ext(scan::left), ch('X')}, "aXc", 2},
      {"insert after Ins", "abc", {ext(scan::left), ext(scan::insert), ch('X')}, "abXc", 3},
      {"backspace deletes left", "abc", {ext(scan::left), ch(8)}, "ac", 1},
      {"backspace at the start does nothing", "", {ch(8)}, "", 0},
      {"delete at the cursor", "abc", {ext(scan::left), ext(scan::left), ext(scan::del)}, "ac", 1},
      {"end moves to the end", "abc", {ext(scan::left), ext(scan::left), ext(scan::end), ch('d')}, "abcd", 4},
      {"ctrl+end erases to the end", "abcd", {ext(scan::left), ext(scan::left), ext(scan::ctrlEnd)}, "ab", 2},
      {"esc erases the whole answer", "abcd", {ch(27)}, "", 0},
      {"right stops at the end", "ab", {ext(scan::right)}, "ab", 2},
      {"tab to the next multiple of 8", "ab", {ch(9), ch('c')}, "ab      c", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineEditor e = typeAll(LineEditor(1), c.typed);
    for (const Key& k : c.keys) e.apply(k);
    EXPECT_EQ(e.text(), c.text);
    EXPECT_EQ(e.cursor(), c.cursor);
  }
}

TEST(LineEditor, TabStopsCountScreenColumns) {
  // The answer starts in column 5: a tab from column 5 goes to column 9.
  LineEditor e(5);
  e.apply(ch(9));
  EXPECT_EQ(e.text(), "    ");
}

TEST(LineEditor, KeysThatOnlyBeep) {
  for (uint8_t code : {scan::up, scan::down, scan::home, scan::ctrlHome, scan::ctrlLeft, scan::ctrlRight}) {
    SCOPED_TRACE(int(code));
    LineEditor e = typeAll(LineEditor(1), "ab");
    EXPECT_EQ(e.apply(ext(code)), LineEditor::Outcome::beep);
    EXPECT_EQ(e.text(), "ab");
  }
}

TEST(LineEditor, AnAnswerHoldsAtMost255Characters) {
  LineEditor e = typeAll(LineEditor(1), std::string(255, 'x'));
  EXPECT_EQ(e.apply(ch('y')), LineEditor::Outcome::beep);
  EXPECT_EQ(e.text(), std::string(255, 'x'));
  EXPECT_EQ(e.apply(ch(13)), LineEditor::Outcome::done);
}

}  // namespace
}  // namespace kov
