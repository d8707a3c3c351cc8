#pragma once
// The values of one design, read in full: groups of subjects, each subject
// with one value per trial. Each value goes into exact sums as it is added
// (integers at one common decimal scale), so the tables are computed from
// every digit; the values themselves stay as doubles (their distances from
// the first value) for the analyses that need them one by one. Memory grows with the values kept and the
// groups x trials x trials sums, nothing else.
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
  // Group `group`'s values subject by subject, [subject * trials + trial],
  // each as its distance from the first value read: the difference taken
  // exactly on the digits, then rounded once. Values that differ only in
  // their 13th digit keep every digit of their differences, which is all
  // that a statistic of spread or of differences between means looks at.
  const std::vector<double>& offsets(int group) const { return offsets_[static_cast<size_t>(group)]; }

 private:
  void rescaleTo(int scale);
  int trials_;
  int scale_ = 0;
  std::vector<GroupSums> sums_;
  std::vector<std::vector<double>> offsets_;
  std::vector<BigInt> scaled_;  // the subject being added, at the common scale
  bool haveOrigin_ = false;
  BigInt origin_;  // the first value read, at the common scale
};

}  // namespace kov::anova
