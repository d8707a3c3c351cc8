#pragma once
// One print statement, the same for the screen, the printer and data files:
// items (texts, numbers in the general number form, values with a picture),
// commas to the next print zone, and the statement's line end.
//
//   Print(console).text("Mean").comma().number(mean).end();
#include <string>
#include <string_view>
#include <vector>

#include "shell/output_device.h"
#include "shell/pictures.h"

namespace kov {

class Print {
 public:
  // `place` names the statement for the errors it may raise (a picture
  // without a field, a printer that fails).
  explicit Print(OutputDevice& device, int place = 0) : device_(device), place_(place) {}

  // A whole text as one item: it starts on a new line when it does not fit
  // in the rest of the current one.
  Print& text(std::string_view item);
  Print& number(float value);
  Print& number(long value);
  Print& number(int value) { return number(static_cast<long>(value)); }
  // Values written with a picture are not moved to a new line as a whole.
  Print& picture(std::string_view picture, const std::vector<PictureValue>& values);
  Print& picture(std::string_view picture, float value) { return this->picture(picture, {PictureValue{value}}); }
  // Characters written as they stand, with no item check (status labels,
  // names already cut to the width of their column).
  Print& raw(std::string_view chars);
  Print& comma();
  void end();

 private:
  void item(std::string_view chars);
  OutputDevice& device_;
  int place_;
};

}  // namespace kov
