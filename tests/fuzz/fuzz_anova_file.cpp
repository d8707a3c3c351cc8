// The analysis-of-variance front end on any bytes: every value text reads
// as an exact number whose seven-digit form fits the report's columns, the
// one-way sums of squares of any values add up exactly, and a whole run
// through choice 6 on the bytes as its data file never ends in the fatal
// report, whether they make a data file, a CSV file, a hand-off file or
// none of them.
#include <cstdint>
#include <sstream>
#include <string>

#include "anova/anova_designs.h"
#include "anova/exact_form.h"
#include "anova/exact_number.h"
#include "fuzz_support.h"

using namespace kov;

namespace {

// Values from the bytes' words, in two groups by turns.
void sumsAddUp(const std::string& bytes) {
  std::istringstream words(bytes);
  anova::DesignData design(2, 1);
  int n = 0;
  for (std::string word; words >> word && n < 1000; ++n) {
    const anova::ExactDecimal value = anova::decimalFromText(word);
    if (value.exponent > 60 || value.exponent < -60 || value.digits.str().size() > 60) continue;
    const anova::Exact exact = anova::exactOf(value);
    const std::string shown = anova::columnForm(exact, 14);
    fuzz::check(shown.size() <= 13, "a value's form fits its column with a blank before it");
    design.add(n % 2, std::vector<anova::ExactDecimal>{value});
  }
  const anova::AnovaTable t = anova::oneWayAnova(design);
  if (!t.problem.empty()) return;
  fuzz::check(t.rows[0].sumOfSquares >= 0 && t.rows[1].sumOfSquares > 0, "sums of squares are not negative");
  fuzz::check(t.rows[0].sumOfSquares + t.rows[1].sumOfSquares == t.rows[2].sumOfSquares,
              "between and within add up to the total exactly");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  sumsAddUp(bytes);

  // Choice 6 with no file loaded: the hand-off asks for the name, the front
  // end reads F.DAT; each design is tried, "q" and Returns answer whatever
  // it asks, and the program is left.
  fuzz::MemoryDisk disk;
  disk.files["F.DAT"] = bytes;
  DataSet set;
  const fuzz::Ending ending =
      fuzz::runProgram("n\r6\r\rF.DAT\r1\rq\r\r2\r\r\r\r\r\r3\r\r\r\r\r\rq\r\r\r\r8\r", disk, set);
  fuzz::check(ending != fuzz::Ending::fatal, "the front end never ends the program in the fatal report");
  return 0;
}
