#pragma once
// Factorial designs: the groups are the cells of two or three crossed
// factors, one value a subject. The table holds each main effect and
// interaction against the variation within the cells. With unequal cells
// the effects are not orthogonal, and the sums of squares depend on what
// each effect is adjusted for:
// - type II (hierarchical): each effect adjusted for every effect that does
//   not contain it (a main effect for the other main effects and their
//   interactions, an interaction for its main effects);
// - type III (effect-coded): each effect adjusted for all the others, the
//   factors coded to sum to zero, so it tests the unweighted means of the
//   cells.
// Both are computed exactly, as least-squares fits of the cells' totals in
// integers: a figure is rounded only when it is printed. With equal cells
// the two agree.
#include <string>
#include <vector>

#include "anova/anova_designs.h"
#include "anova/design_data.h"

namespace kov::anova {

enum class SumsOfSquares { typeII, typeIII };

// "TYPE II" or "TYPE III".
std::string sumsOfSquaresName(SumsOfSquares type);

struct Factors {
  std::vector<std::string> names;  // two or three
  std::vector<int> levels;         // each factor's number of levels, 2 or more

  // levels[0] x levels[1] (x levels[2]).
  int cells() const;
  // The level (from 0) of each factor in cell `cell` (from 0): the cells run
  // through the last factor's levels fastest, so 2 x 3 cells are A1 B1, A1
  // B2, A1 B3, A2 B1, A2 B2, A2 B3.
  std::vector<int> levelsOf(int cell) const;
  // "1 2" for the cell of level 1 of the first factor and 2 of the second.
  std::string cellName(int cell) const;
};

// The levels written as "2 x 3", "2x3" or "2 3" (also with commas or *
// between them); nothing when the text holds anything else or no number.
std::vector<int> factorLevelsFromText(const std::string& text);

// Factors of these levels named A, B and C.
Factors lettered(const std::vector<int>& levels);

// What keeps `factors` from being the cells of `groups` groups, or empty:
// two or three factors of 2 to 10 levels each, at most 100 cells, as many
// cells as groups.
std::string factorsProblem(const Factors& factors, int groups);

// The effects in the table's order: the main effects, then the two-factor
// interactions, then the three-factor one; each a set of factors (bit f
// for factor f).
std::vector<unsigned> effectsOf(const Factors& factors);
// "A", "A X B", "A X B X C".
std::string effectName(const Factors& factors, unsigned effect);

// The table of a factorial design whose groups are the cells (group g is
// cell g, one value a subject): one row for each effect, WITHIN CELLS, and
// TOTAL. Every cell needs a subject, and some cell two (so the error term
// has a degree of freedom).
AnovaTable factorialAnova(const DesignData& cells, const Factors& factors, SumsOfSquares type);

}  // namespace kov::anova
