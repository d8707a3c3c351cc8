#pragma once
// A data file read subject by subject, as a stream, for the export: the
// header and names at once, then each subject's values as the loader's
// reading rules cut them, each with every digit the file holds. Files of
// any number of subjects are read in the same small memory.
#include <string>
#include <vector>

#include "tables/data_file_header.h"
#include "tables/data_file_reader.h"

namespace kov {

class DataFileRows {
 public:
  // Reads the header line and the names; when the file does not begin as a
  // data file does (an empty file, a first line that is not counts of
  // variables, subjects and groups, too few names), refusal() says why.
  // Disk failures are raised at `place`.
  DataFileRows(InputFile& file, int place);

  const std::string& refusal() const { return refusal_; }
  int variables() const { return variables_; }
  long subjects() const { return subjects_; }
  int groups() const { return groups_; }
  long groupSize(int group) const { return sizes_[static_cast<size_t>(group)]; }
  const std::vector<std::string>& names() const { return names_; }  // code page 437

  // The next subject's values: a value that is a plain number as its
  // decimal text with every digit, any other field (the loader reads
  // "12a" as 12, a lone carriage return as 0) as the general number form of
  // what the loader makes of it. False after the last subject, and when the
  // file ends before the subject's last value (refusal() then says so).
  bool nextSubject(std::vector<std::string>& values);

 private:
  bool readHeader(int place);
  bool lineAtHand(std::vector<std::string>& values);
  void valueText(std::string_view field, std::string& text) const;

  DataFileReader reader_;
  int place_;
  std::string refusal_;
  int variables_ = 0;
  long subjects_ = 0;
  int groups_ = 1;
  std::vector<long> sizes_ = std::vector<long>(DataFileLimits::kMaxGroups + 1, 0);
  std::vector<std::string> names_;
  long subject_ = 0;  // the subjects read so far
  std::string field_;
};

}  // namespace kov
