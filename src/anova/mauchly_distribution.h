#pragma once
// The exact distribution of Mauchly's W under sphericity, for the P of
// Mauchly's test: no approximation by a chi-square.
namespace kov::anova {

// P(W <= w) where W is the criterion of p contrasts whose sums of squares
// and products have `df` degrees of freedom (df >= p >= 2), given
// -log(w) >= 0 (so that a w too small for a double can be asked about).
double mauchlyLowerTail(double minusLogW, int df, int p);

}  // namespace kov::anova
