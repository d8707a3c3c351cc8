#pragma once
// An SPSS .sav or a Stata .dta file of KOV's data, written by ReadStat:
// a numeric "group" variable first, its values labelled "Group 1".., then
// one numeric variable per KOV variable, labelled with KOV's name for it
// where the format needed another name.
#include <memory>
#include <string>
#include <vector>

#include "tables/statistics_format.h"

namespace kov {

// Each name (UTF-8) as the format allows it: letters, digits and "_" only,
// a letter first, no word the package reserves, not too long, and no two
// alike in any case (the names after "group", which comes first).
std::vector<std::string> variableNamesFor(StatisticsFormat format, const std::vector<std::string>& names);

// The places a variable's display format needs to show each of its values
// as written (SPSS and Stata would show 0.000125 as .00 in their default
// F8.2): as many before the point as the widest value, after it as many as
// the value with most decimals.
class DisplayPlaces {
 public:
  void see(double value);
  // "F9.6" for SPSS, "%9.6f" for Stata.
  std::string format(StatisticsFormat format) const;

 private:
  size_t whole_ = 1, decimals_ = 0;
};

// A file written row by row, its bytes taken as they are made, so a data
// file of any size passes through in small memory. Each step returns the
// problem, empty when it went well; after a problem nothing more is written.
class StatisticsFileWriter {
 public:
  // `compressed`: an SPSS file with its data compressed (.zsav).
  explicit StatisticsFileWriter(StatisticsFormat format, bool compressed = false);
  ~StatisticsFileWriter();
  StatisticsFileWriter(const StatisticsFileWriter&) = delete;
  StatisticsFileWriter& operator=(const StatisticsFileWriter&) = delete;

  // The variables by KOV's names (UTF-8), each with its display places,
  // and how many rows and groups follow. `notes` gets a line for each
  // variable whose name had to change.
  std::string begin(const std::vector<std::string>& names, const std::vector<DisplayPlaces>& places, long rows,
                    int groups, std::vector<std::string>& notes);
  std::string row(int group, const std::vector<double>& values);
  std::string end();

  // The bytes made since the last call.
  std::string takeBytes();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace kov
