#include "anova/design_data.h"

#include <algorithm>

namespace kov::anova {

void ScaledValues::widen() {
  wide_.assign(small_.begin(), small_.end());
  small_ = {};
  big_ = true;
}

void ScaledValues::push_back(const BigInt& value) {
  if (!big_ && value < kSmallLimit && value > -kSmallLimit) {
    small_.push_back(value.convert_to<std::int64_t>());
    return;
  }
  if (!big_) widen();
  wide_.push_back(value);
}

void ScaledValues::multiplyBy(const BigInt& factor) {
  if (!big_) {
    BigInt largest = 0;
    for (std::int64_t v : small_) largest = std::max(largest, BigInt(v < 0 ? -v : v));
    if (largest * factor < kSmallLimit) {
      const std::int64_t f = factor.convert_to<std::int64_t>();
      for (std::int64_t& v : small_) v *= f;
      return;
    }
    widen();
  }
  for (BigInt& v : wide_) v *= factor;
}

DesignData::DesignData(int groups, int trials)
    : trials_(trials),
      sums_(static_cast<size_t>(groups)),
      values_(static_cast<size_t>(groups)),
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
  for (ScaledValues& v : values_) v.multiplyBy(once);
  origin_ *= once;
  scale_ = scale;
}

void DesignData::add(int group, std::span<const ExactDecimal> values) {
  for (const ExactDecimal& v : values)
    if (-v.exponent > scale_) rescaleTo(-v.exponent);
  GroupSums& g = sums_[static_cast<size_t>(group)];
  ScaledValues& kept = values_[static_cast<size_t>(group)];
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
    kept.push_back(scaled_[t] - origin_);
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
