#include "shell/error_recovery.h"

#include "shell/answers.h"
#include "shell/print.h"
#include "shell/program_end.h"

namespace kov {

Continuation ErrorRecovery::handle(const KovError& error) {
  if (!installed_ || running_) fatal(error);
  running_ = true;
  try {
    Continuation c = rules(error);
    running_ = false;
    return c;
  } catch (const KovError& again) {
    running_ = false;
    fatal(again);
  } catch (...) {
    running_ = false;
    throw;
  }
}

Continuation ErrorRecovery::rules(const KovError& error) {
  // The untrapped error: report its place and number, then rerun.
  Print(console_).text("An untrapped error has occured in line").number(static_cast<long>(error.failingPlace()))
      .text(". The error number was").number(static_cast<long>(error.number())).end();
  promptedText(console_, "Press return to rerun program. ");
  throw RestartProgram{RestartProgram::From::rerunProgram};
}

void ErrorRecovery::fatal(const KovError& error) {
  console_.lineEnd();
  console_.write(errorMessage(error.number()) + " in line " + std::to_string(error.failingPlace()));
  console_.lineEnd();
  console_.lineEnd();
  console_.show();
  throw FatalEnd{error.number(), error.failingPlace()};
}

}  // namespace kov
