#include "shell/report_channel.h"

namespace kov {

void PrinterDevice::putChar(uint8_t ch) {
  port_.send(std::string_view(reinterpret_cast<const char*>(&ch), 1), place_);
  if (++column_ > 80) lineEnd();
}

void PrinterDevice::lineEnd() {
  port_.send("\r\n", place_);
  column_ = 1;
}

void PrinterDevice::controlLine(uint8_t code) {
  putChar(code);
  lineEnd();
}

ReportChannel::~ReportChannel() {
  // A report left unfinished by an error: its printer job is dropped as it
  // stands; nothing more is sent.
  printerDevice_.reset();
}

void ReportChannel::openScreen() {
  printerDevice_.reset();
  open_ = true;
}

void ReportChannel::openPrinter(int place) {
  place_ = place;
  printerDevice_ = std::make_unique<PrinterDevice>(printer_, place);
  open_ = true;
}

void ReportChannel::close() {
  if (printerDevice_) {
    printerDevice_.reset();
    printer_.endJob(place_);
  }
  open_ = false;
}

OutputDevice& ReportChannel::device() {
  if (printerDevice_) return *printerDevice_;
  return console_;
}

}  // namespace kov
