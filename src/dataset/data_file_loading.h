#pragma once
// The loader's reading rules of a data file into the data set: the header
// line and the names, then the values, on the bytes DataFileReader reads.
#include <string_view>

#include "dataset/data_set.h"
#include "tables/data_file_header.h"
#include "tables/data_file_reader.h"

namespace kov {

class ErrorRecovery;

// The with-header form's names, after its header line: the header's counts
// and sizes are stored into `data`, then the names one by one as they are
// read. Raises 62 at `namesPlace` when the file ends before them. The header
// must fit the table.
void readNames(DataFileReader& reader, const DataFileHeader& header, DataSet& data, int namesPlace);

// The header line and the names together, for a reader that takes only a
// data file: raises 62 at `headerPlace` or `namesPlace` when the file ends
// before them, and at `fitsPlace` when the header asks for more than the
// table holds (or a negative count); nothing of such a header is stored.
void readHeaderAndNames(DataFileReader& reader, DataSet& data, int headerPlace, int fitsPlace, int namesPlace);

// Reads the values of subjects 1..`subjects`, each with `variables` values,
// into data.values, character by character: the blank, the line feed and a
// one-character `delimiter` separate values, runs of them count as one, the
// carriage return stays in the value. After a subject's last value the rest
// of its line is skipped. Stops quietly at the end of the file, storing the
// value being assembled. Raises 62 only when the file has ended before the
// first character is read. `variables` and `subjects` must fit the table.
// Returns whether the file held every value (false: it ended early, and the
// values it did not supply keep what they held). Values that begin with no
// number read as 0; `nonNumbers`, when given, counts them.
struct NonNumbers {
  long count = 0;
  int firstSubject = 0;  // where the first stood
  int firstVariable = 0;
};
bool readValues(DataFileReader& reader, DataSet& data, int variables, int subjects, std::string_view delimiter,
                int place, NonNumbers* nonNumbers = nullptr);

// A data file as the reader sees it: a disk operation that fails (a drive
// not ready) goes to the handler and is carried out again, so nothing of the
// file is lost by the retry. The reader scans the bytes at hand itself; only
// refilling them (and taking what it used) reaches the disk.
class RecoveringInput : public InputFile {
 public:
  RecoveringInput(InputFile& file, ErrorRecovery& recovery) : file_(file), recovery_(recovery) {}
  std::optional<uint8_t> peekByte(int place) override;
  std::optional<uint8_t> readByte(int place) override;
  std::span<const uint8_t> available(int place) override;
  void take(size_t n, int place) override;

 private:
  InputFile& file_;
  ErrorRecovery& recovery_;
};

}  // namespace kov
