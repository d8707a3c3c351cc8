#pragma once
// The designs the front end offers, numbered as its design menu lists them;
// the report picks the page that follows the table by the design.

namespace kov::anova {

enum class Design {
  oneWay = 1,
  repeatedMeasures = 2,
  splitPlot = 3,
  multipleRegression = 4,
  polynomialRegression = 5,
  factorial = 6
};

}  // namespace kov::anova
