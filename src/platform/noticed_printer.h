#pragma once
// The printer port as the machines hand it to the program: a failure whose
// command said why (lp's "The printer or class does not exist") shows that
// line as a notice below the program before the error goes on up, so the
// reason is not lost behind an error number; it stands until a key, so the
// report of the error does not hide it before it is read.
#include "platform/errors.h"
#include "platform/machine.h"

namespace kov {

class NoticedPrinter : public PrinterPort {
 public:
  NoticedPrinter(PrinterPort& port, Display& display) : port_(port), display_(display) {}

  void send(std::string_view bytes, int place) override {
    try {
      port_.send(bytes, place);
    } catch (const KovError&) {
      tell();
      throw;
    }
  }
  void endJob(int place) override {
    try {
      port_.endJob(place);
    } catch (const KovError&) {
      tell();
      throw;
    }
  }
  std::string failureText() const override { return port_.failureText(); }

 private:
  void tell() {
    const std::string text = port_.failureText();
    if (!text.empty()) display_.showNoticeUntilKey(text);
  }

  PrinterPort& port_;
  Display& display_;
};

}  // namespace kov
