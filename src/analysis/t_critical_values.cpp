#include "analysis/t_critical_values.h"

#include <cmath>

#include "dataset/session.h"
#include "shell/answers.h"
#include "shell/print.h"

namespace kov {

int tCriticalIndex(float df) {
  if (!(df >= 1)) return 1;
  if (df < 20) return static_cast<int>(std::floor(df));
  if (df < 25) return 20;
  if (df < 30) return 21;
  if (df < 40) return 22;
  if (df < 60) return 23;
  if (df < 120) return 24;
  return 25;
}

bool tExceedsCritical(float t, float df) { return std::fabs(t) > tCriticalValues[tCriticalIndex(df)]; }

void writeTDecision(OutputDevice& con, float t, float df, std::string_view testedQuantity, float comparisonValue) {
  float critical = tCriticalValues[tCriticalIndex(df)];
  bool different = tExceedsCritical(t, df);
  con.lineEnd();
  Print(con).text("t = ").number(t).text("   df = ").number(df).end();
  Print(con)
      .text("The critical value at the .05 level with")
      .number(df)
      .text("degrees of freedom is")
      .number(critical)
      .text(".")
      .end();
  Print(con)
      .text(different ? "Yes" : "No")
      .text(", the ")
      .text(testedQuantity)
      .text(" is ")
      .text(different ? "different" : "not different")
      .text(" from")
      .number(comparisonValue)
      .text(".")
      .end();
}

void reportTDecision(Session& s, float t, float df, std::string_view testedQuantity, float comparisonValue) {
  s.console.setColours(s.colours[headerText], std::nullopt);
  writeTDecision(s.console, t, df, testedQuantity, comparisonValue);
  waitForReturnToMenu(s.console);
}

void waitForReturnToMenu(Console& con) {
  con.lineEnd();
  con.write("To return to the menu, press Return");
  readKeyWithDefault(con, "");
}

}  // namespace kov
