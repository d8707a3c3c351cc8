#pragma once
// The line editor of typed answers, as pure state: a key changes the text
// and the cursor and says what happened. Drawing it is the caller's job.
#include <string>

#include "platform/keys.h"

namespace kov {

class LineEditor {
 public:
  static constexpr size_t kMaxLength = 255;
  enum class Outcome { changed, moved, beep, ignored, done };

  // `startColumn` is the screen column of the first character (Tab stops
  // are counted on the screen).
  explicit LineEditor(int startColumn = 1) : startColumn_(startColumn) {}

  Outcome apply(const Key& key);
  const std::string& text() const { return text_; }
  size_t cursor() const { return cursor_; }

 private:
  Outcome type(uint8_t ch);
  std::string text_;
  size_t cursor_ = 0;
  bool insert_ = false;
  int startColumn_;
};

}  // namespace kov
