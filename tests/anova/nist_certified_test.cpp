// The eleven analysis-of-variance data sets of NIST's Statistical Reference
// Datasets through the front end: each written as a data file with every
// digit of its values, analysed as a one-way design, and every figure the
// report prints held against the certified values to its last printed
// digit. The SmLs sets differ only in their leading digits (1, 1000000,
// 1000000000000 before the same decimals) and in their size (21, 201 and
// 2001 values a group); SmLs07 to SmLs09 are values near 1E+12 that differ
// in the 13th digit.
#include <gtest/gtest.h>

#include <sstream>

#include "anova/anova_front_end.h"
#include "support/routine_session.h"

namespace kov::testing {
namespace {

struct Certified {
  std::string name;
  std::vector<std::vector<std::string>> groups;  // the values as the data set writes them
  // Each group's mean as the cell statistics write it, two decimals beyond
  // the values' own: for the SmLs sets the value each group is built about.
  std::vector<std::string> means;
  int betweenDf, withinDf;
  // As certified, to 15 significant digits.
  const char *betweenSs, *betweenMs, *f, *withinSs, *withinMs, *rSquared;
};

// A Simon-Lesage set: nine groups, each of a value and then pairs of a
// value 0.1 below and 0.1 above it: 1.4 and pairs of 1.3 and 1.5 in the
// first group, then in turn 1.3 (1.2, 1.4) and 1.5 (1.4, 1.6), after the
// leading digits `lead`.
std::vector<std::vector<std::string>> simonLesage(const std::string& lead, int pairs) {
  const char* const patterns[3][3] = {{"4", "3", "5"}, {"3", "2", "4"}, {"5", "4", "6"}};
  std::vector<std::vector<std::string>> groups;
  for (int g = 0; g < 9; ++g) {
    const auto& p = patterns[g == 0 ? 0 : (g % 2 == 1 ? 1 : 2)];
    std::vector<std::string> values = {lead + "." + p[0]};
    for (int i = 0; i < pairs; ++i) {
      values.push_back(lead + "." + p[1]);
      values.push_back(lead + "." + p[2]);
    }
    groups.push_back(values);
  }
  return groups;
}

const std::vector<std::vector<std::string>> kSiRstv = {{"196.3052", "196.1240", "196.1890", "196.2569", "196.3403"},
                                                       {"196.3042", "196.3825", "196.1669", "196.3257", "196.0422"},
                                                       {"196.1303", "196.2005", "196.2889", "196.0343", "196.1811"},
                                                       {"196.2795", "196.1748", "196.1494", "196.1485", "195.9885"},
                                                       {"196.2119", "196.1051", "196.1850", "196.0052", "196.2090"}};

const std::vector<std::vector<std::string>> kAtmWtAg = {
    {"107.8681568", "107.8681465", "107.8681572", "107.8681785", "107.8681446", "107.8681903",
     "107.8681526", "107.8681494", "107.8681616", "107.8681587", "107.8681519", "107.8681486",
     "107.8681419", "107.8681569", "107.8681508", "107.8681672", "107.8681385", "107.8681518",
     "107.8681662", "107.8681424", "107.8681360", "107.8681333", "107.8681610", "107.8681477"},
    {"107.8681079", "107.8681344", "107.8681513", "107.8681197", "107.8681604", "107.8681385",
     "107.8681642", "107.8681365", "107.8681151", "107.8681082", "107.8681517", "107.8681448",
     "107.8681198", "107.8681482", "107.8681334", "107.8681609", "107.8681101", "107.8681512",
     "107.8681469", "107.8681360", "107.8681254", "107.8681261", "107.8681450", "107.8681368"}};

std::vector<Certified> certifiedSets() {
  const char* small[] = {"1.68000000000000E+00", "2.10000000000000E-01", "2.10000000000000E+01",
                         "1.80000000000000E+00", "1.00000000000000E-02", "4.82758620689655E-01"};
  const char* medium[] = {"1.60800000000000E+01", "2.01000000000000E+00", "2.01000000000000E+02",
                          "1.80000000000000E+01", "1.00000000000000E-02", "4.71830985915493E-01"};
  const char* large[] = {"1.60080000000000E+02", "2.00100000000000E+01", "2.00100000000000E+03",
                         "1.80000000000000E+02", "1.00000000000000E-02", "4.70712773465067E-01"};
  std::vector<Certified> sets = {
      // The means of the two sets with values of their own, by exact
      // rational arithmetic done apart.
      {"SiRstv",
       kSiRstv,
       {"196.243080", "196.244300", "196.167020", "196.148140", "196.143240"},
       4,
       20,
       "5.11462616000000E-02",
       "1.27865654000000E-02",
       "1.18046237440255E+00",
       "2.16636560000000E-01",
       "1.08318280000000E-02",
       "1.90999039051129E-01"},
      {"AtmWtAg",
       kAtmWtAg,
       {"107.868153767", "107.868136354"},
       1,
       46,
       "3.63834187500000E-09",
       "3.63834187500000E-09",
       "1.59467335677930E+01",
       "1.04951729166667E-08",
       "2.28155932971014E-10",
       "2.57426544538321E-01"},
  };
  const char* const leads[] = {"1", "1000000", "1000000000000"};
  const int pairs[] = {10, 100, 1000};
  const int withinDf[] = {180, 1800, 18000};
  const char* const* certified[] = {small, medium, large};
  for (int l = 0; l < 3; ++l)
    for (int size = 0; size < 3; ++size) {
      const char* const* c = certified[size];
      std::vector<std::string> means;
      for (int g = 0; g < 9; ++g)
        means.push_back(leads[l] + std::string(g == 0 ? ".400" : g % 2 == 1 ? ".300" : ".500"));
      sets.push_back({"SmLs0" + std::to_string(l * 3 + size + 1), simonLesage(leads[l], pairs[size]), means, 8,
                      withinDf[size], c[0], c[1], c[2], c[3], c[4], c[5]});
    }
  return sets;
}

// A data file with its header: one variable Y, a value a line, every digit.
std::string dataFile(const std::vector<std::vector<std::string>>& groups) {
  size_t n = 0;
  for (const auto& g : groups) n += g.size();
  std::string out = " 1  " + std::to_string(n) + "  " + std::to_string(groups.size());
  for (const auto& g : groups) out += "  " + std::to_string(g.size());
  out += " \r\nY\r\n";
  for (const auto& g : groups)
    for (const std::string& v : g) out += v + "\r\n";
  return out + "\x1a";
}

// A decimal text (fixed or with an exponent) as its significant digits,
// without trailing zeros, and the power of ten of the first.
struct Digits {
  std::string digits;
  int exponent = 0;
  bool operator==(const Digits&) const = default;
};

Digits digitsOf(const std::string& text) {
  std::string mantissa = text;
  int exponent = 0;
  if (size_t e = text.find('E'); e != std::string::npos) {
    mantissa = text.substr(0, e);
    exponent = std::stoi(text.substr(e + 1));
  }
  const size_t point = mantissa.find('.');
  const std::string whole = mantissa.substr(0, point);
  const std::string all = whole + (point == std::string::npos ? "" : mantissa.substr(point + 1));
  const size_t first = all.find_first_not_of('0');
  Digits d;
  d.digits = all.substr(first);
  d.exponent = exponent + static_cast<int>(whole.size()) - 1 - static_cast<int>(first);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// A certified value rounded half up to `significant` digits, by its text.
Digits rounded(const std::string& certified, size_t significant) {
  Digits d = digitsOf(certified);
  if (d.digits.size() <= significant) return d;
  std::string kept = d.digits.substr(0, significant);
  if (d.digits[significant] >= '5') {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
    if (i < 0) {
      kept = "1" + kept.substr(0, significant - 1);
      ++d.exponent;
    } else {
      ++kept[static_cast<size_t>(i)];
    }
  }
  d.digits = kept;
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// The numbers of the report line that begins with `words`.
std::vector<std::string> numbersAfter(const std::string& report, const std::string& words) {
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(words + " ", 0) != 0) continue;
    std::istringstream tokens(line.substr(words.size()));
    std::vector<std::string> out;
    for (std::string t; tokens >> t;) out.push_back(t);
    return out;
  }
  return {};
}

TEST(AnovaCertified, EveryPrintedDigitOfTheElevenNistSets) {
  for (const Certified& c : certifiedSets()) {
    SCOPED_TRACE(c.name);
    RoutineSession run;
    run.writeFile("FE_INPUT.TXT", "bmd.ctl\r\nNIST.DAT\r\n\x1a");
    run.writeFile("NIST.DAT", dataFile(c.groups));
    // Design 1 on Y; Return at any pause (the table's and the page beside
    // it, whose pairs of groups take a few screens), N to the printer, back
    // to the design menu and out.
    ASSERT_EQ(run.call("1\rY" + std::string(16, '\r'),
                       [](Session& s) { s.recovery.runAtTop([&] { runAnovaFrontEnd(s, "FE_INPUT.TXT"); }); }),
              RoutineSession::Outcome::returned);
    const std::string report = run.transcript();
    // SS, DF, MS, F, P; SS, DF, MS.
    const std::vector<std::string> between = numbersAfter(report, "BETWEEN GROUPS");
    const std::vector<std::string> within = numbersAfter(report, "WITHIN GROUPS");
    ASSERT_EQ(between.size(), 5u) << report;
    ASSERT_EQ(within.size(), 3u) << report;
    const struct {
      const char* what;
      std::string printed;
      const char* certified;
    } figures[] = {{"between SS", between[0], c.betweenSs},
                   {"between MS", between[2], c.betweenMs},
                   {"F", between[3], c.f},
                   {"within SS", within[0], c.withinSs},
                   {"within MS", within[2], c.withinMs}};
    for (const auto& figure : figures) {
      SCOPED_TRACE(figure.what);
      // Seven significant digits, or all there are.
      EXPECT_EQ(digitsOf(figure.printed), rounded(figure.certified, 7)) << figure.printed;
    }
    EXPECT_EQ(between[1], std::to_string(c.betweenDf));
    EXPECT_EQ(within[1], std::to_string(c.withinDf));
    // The cell statistics: group, N, mean, S.D.; the groups of SmLs07 to
    // SmLs09 told apart in their 13th digit.
    for (size_t g = 0; g < c.groups.size(); ++g) {
      const std::vector<std::string> cell = numbersAfter(report, "    " + std::to_string(g + 1));
      ASSERT_EQ(cell.size(), 3u) << report;
      EXPECT_EQ(cell[0], std::to_string(c.groups[g].size()));
      EXPECT_EQ(cell[1], c.means[g]) << "group " << g + 1;
    }
    const std::vector<std::string> eta = numbersAfter(report, "ETA SQUARED (BETWEEN GROUPS / TOTAL) =");
    ASSERT_EQ(eta.size(), 1u) << report;
    EXPECT_EQ(digitsOf(eta[0]), rounded(c.rSquared, 7)) << eta[0];
  }
}

}  // namespace
}  // namespace kov::testing
