#include "anova/factorial_anova.h"

#include <algorithm>
#include <bit>

#include "anova/f_distribution.h"

namespace kov::anova {
namespace {

constexpr int kMaxLevels = 10;
// Each fit solves equations in as many unknowns as there are cells, in
// exact integers: 100 cells take a fraction of a second.
constexpr int kMaxCells = 100;

std::string text(int n) { return std::to_string(n); }

AnovaTable failed(std::string why) {
  AnovaTable t;
  t.problem = std::move(why);
  return t;
}

SourceRow row(std::string source, const Exact& ss, int df) {
  SourceRow r;
  r.source = std::move(source);
  r.sumOfSquares = ss;
  r.df = df;
  return r;
}

// Effect coding of a factor of k levels: column j (0 to k - 2) is 1 at
// level j, -1 at the last level and 0 elsewhere, so each column sums to 0
// over the levels.
int effectCode(int level, int column, int k) {
  if (level == column) return 1;
  return level == k - 1 ? -1 : 0;
}

// The cells' counts and totals (in the design's scaled integers), which
// are all a least-squares fit of cell effects needs.
struct CellTotals {
  std::vector<BigInt> counts;
  std::vector<BigInt> totals;
};

// The design matrix of a model at the cells: the intercept's column, then
// each effect's columns (the products of its factors' effect codes).
using Columns = std::vector<std::vector<int>>;  // [column][cell]

void addEffectColumns(Columns& columns, const Factors& f, unsigned effect) {
  std::vector<int> factorsIn;
  for (int i = 0; i < static_cast<int>(f.levels.size()); ++i)
    if (effect & (1U << i)) factorsIn.push_back(i);
  // Every combination of one column of each factor's code.
  std::vector<int> pick(factorsIn.size(), 0);
  for (;;) {
    std::vector<int> column(static_cast<size_t>(f.cells()));
    for (int c = 0; c < f.cells(); ++c) {
      const std::vector<int> levels = f.levelsOf(c);
      int v = 1;
      for (size_t i = 0; i < factorsIn.size(); ++i) {
        const int factor = factorsIn[i];
        v *= effectCode(levels[static_cast<size_t>(factor)], pick[i], f.levels[static_cast<size_t>(factor)]);
      }
      column[static_cast<size_t>(c)] = v;
    }
    columns.push_back(std::move(column));
    size_t i = 0;
    for (; i < pick.size(); ++i) {
      if (++pick[i] < f.levels[static_cast<size_t>(factorsIn[i])] - 1) break;
      pick[i] = 0;
    }
    if (i == pick.size()) return;
  }
}

// The sum of squares a model's fit accounts for (the intercept's included),
// b'(X'DX)^-1 b with b = X't, D the cells' counts and t their totals.
// Bordered by b, the matrix [X'DX b; b' 0] has the determinant
// det(X'DX) (0 - b'(X'DX)^-1 b), so the fit is the quotient of two
// determinants, both found by Bareiss's fraction-free elimination in
// integers. X'DX is positive definite (every cell has a subject and the
// effect-coded columns are independent), so no pivot is ever 0.
Exact fittedSum(const CellTotals& cells, const Factors& f, const std::vector<unsigned>& model) {
  Columns x{std::vector<int>(static_cast<size_t>(f.cells()), 1)};
  for (unsigned effect : model) addEffectColumns(x, f, effect);
  const size_t p = x.size();
  std::vector<std::vector<BigInt>> m(p + 1, std::vector<BigInt>(p + 1, 0));
  for (size_t a = 0; a < p; ++a) {
    for (size_t b = a; b < p; ++b) {
      BigInt sum = 0;
      for (size_t c = 0; c < cells.counts.size(); ++c)
        if (x[a][c] != 0 && x[b][c] != 0) sum += cells.counts[c] * (x[a][c] * x[b][c]);
      m[a][b] = m[b][a] = sum;
    }
    BigInt sum = 0;
    for (size_t c = 0; c < cells.totals.size(); ++c)
      if (x[a][c] != 0) sum += cells.totals[c] * x[a][c];
    m[a][p] = m[p][a] = sum;
  }
  BigInt previous = 1;
  for (size_t k = 0; k < p; ++k) {
    for (size_t i = k + 1; i <= p; ++i)
      for (size_t j = k + 1; j <= p; ++j) m[i][j] = (m[i][j] * m[k][k] - m[i][k] * m[k][j]) / previous;
    previous = m[k][k];
  }
  return Exact(-m[p][p], m[p - 1][p - 1]);
}

}  // namespace

std::string sumsOfSquaresName(SumsOfSquares type) { return type == SumsOfSquares::typeII ? "TYPE II" : "TYPE III"; }

int Factors::cells() const {
  int n = 1;
  for (int k : levels) n *= k;
  return n;
}

std::vector<int> Factors::levelsOf(int cell) const {
  std::vector<int> of(levels.size());
  for (size_t i = levels.size(); i-- > 0;) {
    of[i] = cell % levels[i];
    cell /= levels[i];
  }
  return of;
}

std::string Factors::cellName(int cell) const {
  std::string name;
  for (int level : levelsOf(cell)) name += (name.empty() ? "" : " ") + text(level + 1);
  return name;
}

std::vector<int> factorLevelsFromText(const std::string& text) {
  std::vector<int> levels;
  bool inNumber = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (!inNumber) levels.push_back(0);
      inNumber = true;
      // More than two digits is no number of levels; kept from overflowing.
      levels.back() = std::min(levels.back() * 10 + (c - '0'), 1000);
      continue;
    }
    inNumber = false;
    if (c != ' ' && c != 'x' && c != 'X' && c != '*' && c != ',') return {};
  }
  return levels;
}

Factors lettered(const std::vector<int>& levels) {
  Factors f;
  for (size_t i = 0; i < levels.size(); ++i) f.names.emplace_back(1, static_cast<char>('A' + i));
  f.levels = levels;
  return f;
}

std::string factorsProblem(const Factors& f, int groups) {
  if (f.levels.size() < 2 || f.levels.size() > 3) return "A factorial design has two or three factors.";
  for (size_t i = 0; i < f.levels.size(); ++i)
    if (f.levels[i] < 2 || f.levels[i] > kMaxLevels)
      return "Factor " + f.names[i] + " needs 2 to " + text(kMaxLevels) + " levels.";
  if (f.cells() > kMaxCells) return "A factorial design takes at most " + text(kMaxCells) + " cells.";
  if (f.cells() != groups) {
    std::string product;
    for (int k : f.levels) product += (product.empty() ? "" : " x ") + text(k);
    return product + " = " + text(f.cells()) + " cells, but the data have " + text(groups) + " group" +
           (groups == 1 ? "" : "s") + ".";
  }
  return "";
}

std::vector<unsigned> effectsOf(const Factors& f) {
  const unsigned all = (1U << f.levels.size()) - 1;
  std::vector<unsigned> effects;
  for (int order = 1; order <= static_cast<int>(f.levels.size()); ++order)
    for (unsigned e = 1; e <= all; ++e)
      if (std::popcount(e) == order) effects.push_back(e);
  return effects;
}

std::string effectName(const Factors& f, unsigned effect) {
  std::string name;
  for (size_t i = 0; i < f.names.size(); ++i)
    if (effect & (1U << i)) name += (name.empty() ? "" : " X ") + f.names[i];
  return name;
}

AnovaTable factorialAnova(const DesignData& d, const Factors& f, SumsOfSquares type) {
  if (std::string why = factorsProblem(f, d.groups()); !why.empty()) return failed(why);
  CellTotals cells;
  BigInt squares = 0, grand = 0;
  for (int c = 0; c < d.groups(); ++c) {
    const GroupSums& s = d.sums(c);
    if (s.subjects == 0) return failed("Cell " + f.cellName(c) + " has no subjects.");
    cells.counts.emplace_back(s.subjects);
    cells.totals.push_back(s.sums[0]);
    squares += s.products[0];
    grand += s.sums[0];
  }
  const int n = d.subjects(), cellCount = f.cells();
  if (n == cellCount) return failed("No cell has two subjects, so there is no variation within the cells.");

  // The sums in the values' own units.
  const BigInt unit = powerOfTen(2 * d.scale());
  const std::vector<unsigned> effects = effectsOf(f);
  auto fit = [&](const std::vector<unsigned>& model) { return fittedSum(cells, f, model) / unit; };
  const Exact full = fit(effects);
  const Exact within = Exact(squares, unit) - full;
  if (within == 0) return failed("The WITHIN CELLS mean square is 0: F is undefined.");

  AnovaTable t;
  t.trials = 1;
  t.cells = cellStatisticsOf(d);
  SourceRow error = row("WITHIN CELLS", within, n - cellCount);
  error.meanSquare = within / error.df;
  for (unsigned e : effects) {
    std::vector<unsigned> without, with;
    for (unsigned other : effects) {
      if (other == e) continue;
      // Type II leaves out the effects that contain this one.
      if (type == SumsOfSquares::typeIII || (other & e) != e) without.push_back(other);
    }
    with = without;
    with.push_back(e);
    const Exact ss = (type == SumsOfSquares::typeIII ? full : fit(with)) - fit(without);
    int df = 1;
    for (size_t i = 0; i < f.levels.size(); ++i)
      if (e & (1U << i)) df *= f.levels[i] - 1;
    SourceRow r = row(effectName(f, e), ss, df);
    r.meanSquare = ss / df;
    r.f = *r.meanSquare / *error.meanSquare;
    r.errorDf = error.df;
    r.p = upperTailF(toDouble(*r.f), r.df, error.df);
    t.rows.push_back(std::move(r));
  }
  t.rows.push_back(error);
  t.rows.push_back(row("TOTAL", Exact(squares, unit) - Exact(grand * grand, unit * n), n - 1));
  return t;
}

}  // namespace kov::anova
