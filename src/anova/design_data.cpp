#include "anova/design_data.h"

#include <cmath>

namespace kov::anova {
namespace {

// offset x 10^-scale as a double. Up to 10^22 the power of ten is a double
// itself, so the quotient is rounded once more at most; beyond, the exact
// fraction is rounded.
double scaledDown(const BigInt& offset, int scale) {
  if (scale == 0) return offset.convert_to<double>();
  if (scale <= 22) return offset.convert_to<double>() / std::pow(10.0, scale);
  return toDouble(Exact(offset, powerOfTen(scale)));
}

}  // namespace

DesignData::DesignData(int groups, int trials)
    : trials_(trials),
      sums_(static_cast<size_t>(groups)),
      offsets_(static_cast<size_t>(groups)),
      scaled_(static_cast<size_t>(trials)) {
  for (GroupSums& g : sums_) {
    g.sums.assign(static_cast<size_t>(trials), 0);
    g.products.assign(static_cast<size_t>(trials * trials), 0);
  }
}

int DesignData::subjects() const {
  int n = 0;
  for (const GroupSums& g : sums_) n += g.subjects;
  return n;
}

void DesignData::rescaleTo(int scale) {
  // Every sum is of degree one (the trial sums) or two (the products and
  // the squares) in the values.
  const BigInt once = powerOfTen(scale - scale_), twice = once * once;
  for (GroupSums& g : sums_) {
    for (BigInt& s : g.sums) s *= once;
    for (BigInt& p : g.products) p *= twice;
    g.subjectSquares *= twice;
  }
  origin_ *= once;
  scale_ = scale;
}

void DesignData::add(int group, std::span<const ExactDecimal> values) {
  for (const ExactDecimal& v : values)
    if (-v.exponent > scale_) rescaleTo(-v.exponent);
  GroupSums& g = sums_[static_cast<size_t>(group)];
  std::vector<double>& kept = offsets_[static_cast<size_t>(group)];
  BigInt subjectSum = 0;
  for (size_t t = 0; t < scaled_.size(); ++t) {
    const ExactDecimal& v = values[t];
    const int shift = scale_ + v.exponent;
    if (shift == 0) scaled_[t] = v.digits;
    else scaled_[t] = v.digits * powerOfTen(shift);
    g.sums[t] += scaled_[t];
    subjectSum += scaled_[t];
    if (!haveOrigin_) {
      origin_ = scaled_[t];
      haveOrigin_ = true;
    }
    // Rescaled later, the origin and the values after it keep their
    // difference: only its unit changes, and it was taken on this one.
    kept.push_back(scaledDown(scaled_[t] - origin_, scale_));
  }
  const size_t k = scaled_.size();
  for (size_t a = 0; a < k; ++a)
    for (size_t b = a; b < k; ++b) {
      // The matrix is symmetric: each product is made once.
      const BigInt p = scaled_[a] * scaled_[b];
      g.products[a * k + b] += p;
      if (b != a) g.products[b * k + a] += p;
    }
  g.subjectSquares += subjectSum * subjectSum;
  ++g.subjects;
}

}  // namespace kov::anova
