#pragma once
// The process's signals, turned into events the terminal loop acts on. The
// handlers only set a flag and write one byte to a self-pipe, which wakes
// the loop's poll(). The one exception is a crash: its handler writes the
// prebuilt terminal reset, restores the terminal modes and re-raises.
#include <termios.h>

#include <string>

namespace kov::signal_relay {

// Installs the handlers; uninstall() puts the earlier ones back.
void install();
void uninstall();
// The read end of the self-pipe, readable while an event is waiting.
int wakeDescriptor();

// Whoever started us had SIGTSTP ignored (no job control): Ctrl+Z does not
// suspend then, as the shell could never continue us.
bool stopIgnored();

struct Events {
  int terminate = 0;  // SIGINT, SIGTERM or SIGHUP received (the last one)
  bool resized = false;
  bool stopRequested = false;  // SIGTSTP from outside
  bool continued = false;      // SIGCONT
};
// The events since the last call; empties the self-pipe.
Events take();

// What a crash handler restores: the bytes that give back the screen and the
// terminal modes of `fd`. `armed` false while the terminal is not taken over.
void setCrashRestore(const std::string& resetBytes, int outputFd, int inputFd,
                     const termios& modes);
void armCrashRestore(bool armed);

}  // namespace kov::signal_relay
