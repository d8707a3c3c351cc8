#pragma once
// The values of one design, read in full: groups of subjects, each subject
// with one value per trial. Each value goes into exact sums as it is added
// (integers at one common decimal scale), so the tables are computed from
// every digit; the values themselves are kept too, as exact integers, for
// the statistics that need them one by one (the medians of Levene's test).
// Memory grows with the values kept (a machine word each, but for values
// of more than 15 digits) and the groups x trials x trials sums.
#include <cstdint>
#include <span>
#include <vector>

#include "anova/exact_number.h"

namespace kov::anova {

// One group's exact sums, every value an integer times 10^-scale.
struct GroupSums {
  int subjects = 0;
  std::vector<BigInt> sums;      // [t]: the sum over the subjects of trial t
  std::vector<BigInt> products;  // [a * trials + b]: the sum of trial a times trial b
  BigInt subjectSquares;         // the sum over the subjects of (their trials' sum) squared
};

// One group's values in the order read, each an integer in the design's
// units of 10^-scale, less the first value of the design: values that lie
// close together far from 0 are then small integers. Held in machine words
// while every one is below 2^50 (so that sums of their squares stay in 128
// bits), as big integers from the first that is not.
class ScaledValues {
 public:
  static constexpr std::int64_t kSmallLimit = std::int64_t{1} << 50;
  void push_back(const BigInt& value);
  // The design's scale grew: every value times `factor`.
  void multiplyBy(const BigInt& factor);
  size_t size() const { return big_ ? wide_.size() : small_.size(); }
  bool small() const { return !big_; }
  // Only while small().
  const std::vector<std::int64_t>& smallValues() const { return small_; }
  BigInt operator[](size_t i) const { return big_ ? wide_[i] : BigInt(small_[i]); }

 private:
  void widen();
  bool big_ = false;
  std::vector<std::int64_t> small_;
  std::vector<BigInt> wide_;
};

class DesignData {
 public:
  DesignData(int groups, int trials);

  // One subject of group `group` (from 0): `trials` values.
  void add(int group, std::span<const ExactDecimal> values);

  int groups() const { return static_cast<int>(sums_.size()); }
  int trials() const { return trials_; }
  int subjects() const;  // in all groups
  // Every sum counts its values in units of 10^-scale.
  int scale() const { return scale_; }
  const GroupSums& sums(int group) const { return sums_[static_cast<size_t>(group)]; }
  // Group `group`'s values subject by subject, [subject * trials + trial].
  const ScaledValues& values(int group) const { return values_[static_cast<size_t>(group)]; }

 private:
  void rescaleTo(int scale);
  int trials_;
  int scale_ = 0;
  std::vector<GroupSums> sums_;
  std::vector<ScaledValues> values_;
  std::vector<BigInt> scaled_;  // the subject being added, at the common scale
  bool haveOrigin_ = false;
  BigInt origin_;  // the first value read, at the common scale
};

}  // namespace kov::anova
