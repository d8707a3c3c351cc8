#pragma once
// What every analysis of kov --report composes: the report's text, written
// by the analysis's own writer on a printer device whose bytes stay in
// memory (so it is the printer copy's text, line for line), and its figures
// as JSON tables; or, thrown, why there is no report.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/machine.h"
#include "shell/report_channel.h"

namespace kov {

using Json = nlohmann::ordered_json;

struct Report {
  std::string text;              // code page 437, LF line ends, no printer codes
  Json tables = Json::object();  // table name -> array of rows, each row names its figures
};

// Why an analysis gives no report: status 2 for a refused request or input,
// 1 for a computation the data do not allow. The reason is one line.
class ReportRefused : public std::runtime_error {
 public:
  ReportRefused(int status, const std::string& reason) : std::runtime_error(reason), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};
[[noreturn]] inline void refuseRequest(const std::string& why) { throw ReportRefused(2, why); }
[[noreturn]] inline void cannotCompute(const std::string& why) { throw ReportRefused(1, why); }

// A printer that keeps what it is sent; text() gives it with LF line ends.
class MemoryPrinter : public PrinterPort {
 public:
  void send(std::string_view bytes, int) override { bytes_.append(bytes); }
  void endJob(int) override {}
  std::string text() const;

 private:
  std::string bytes_;
};

// The printer device over a MemoryPrinter: the 80 columns, item wrap and
// line ends of the printer copy.
class ReportPage {
 public:
  OutputDevice& device() { return device_; }
  std::string text() const { return printer_.text(); }

 private:
  MemoryPrinter printer_;
  PrinterDevice device_{printer_, 0};
};

// A single's figure for JSON: the double of its shortest decimal form, so
// the number reads as the report's value does (1.4142135, not
// 1.41421353816986083984375), and reads back as the same single.
double figure(float value);
// A name from the data (code page 437) for JSON and the text (UTF-8).
std::string shownName(const std::string& cp437);

}  // namespace kov
