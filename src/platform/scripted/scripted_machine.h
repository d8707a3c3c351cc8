#pragma once
// The scripted machine: keys from a byte stream, a virtual clock, no drawing.
// Each time the program waits (for a key, or a clock pause begins) and the
// screen changed, it can write a snapshot of the screen; with an ANSI file it
// also writes the bytes the terminal display would send to an 80x25
// terminal. A record that cannot be written throws RecordingFailed.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/machine.h"
#include "platform/noticed_printer.h"
#include "platform/scripted/recording_file.h"
#include "platform/terminal/ansi_renderer.h"

namespace kov {

// The key stream ran out while the program waited for a key.
struct KeysExhausted {};

class ScriptedMachine : public Machine, Display, Keyboard, Clock {
 public:
  struct Options {
    std::string screensPath;     // empty: no snapshots
    bool colours = false;        // add the colour rows to each snapshot
    std::string ansiPath;        // empty: no ANSI output
    bool keepSnapshots = false;  // also keep each snapshot in memory (tests)
  };

  ScriptedMachine(std::unique_ptr<std::istream> keys, Options options, PrinterPort& printer, Disk& disk);
  ~ScriptedMachine() override;

  Display& display() override { return *this; }
  Keyboard& keyboard() override { return *this; }
  Clock& clock() override { return *this; }
  PrinterPort& printer() override { return noticedPrinter_; }
  Disk& disk() override { return disk_; }

  // Tests: keys typed ahead, before the program waits for them. waitKey()
  // takes them first and discardTypeAhead() drops them.
  void typeAhead(const Key& key) { typedAhead_.push_back(key); }
  // Writes the last screen as a snapshot if it changed since the last one.
  void snapshot();
  // Ends the records: the ANSI file's closing bytes, both files closed, so
  // a failure to write them shows (RecordingFailed).
  void finish();
  int snapshotCount() const { return snapshots_; }
  const std::vector<std::string>& snapshots() const { return kept_; }
  int beeps() const { return beeps_; }
  // Every notice shown, in order (they are in no snapshot).
  const std::vector<std::string>& notices() const { return notices_; }
  // Virtual time of day in seconds since midnight.
  long virtualTime() const { return time_; }
  void setVirtualTime(long seconds) { time_ = seconds; }

  // Display
  void showText(const TextFrame& frame) override;
  void showGraphics(const GraphicsScreen& screen, const GraphicsTextLayer& text) override;
  void beep() override;
  // In the ANSI record until the next key or 3 seconds of the virtual clock.
  void showNotice(const std::string& text) override;
  // In the ANSI record until the next key.
  void showNoticeUntilKey(const std::string& text) override;
  // Keyboard
  Key waitKey() override;
  void discardTypeAhead() override { typedAhead_.clear(); }
  // Clock
  int seconds() override { return static_cast<int>(time_ % 60); }
  // A clock pause shows what it pauses on: the completion messages stand
  // only then.
  void waitForTick() override {
    snapshot();
    ++time_;
    if (noticeUntil_ && time_ >= *noticeUntil_ && !noticeUntilKey_) endNotice();
  }

 private:
  std::optional<Key> typedAheadKey();
  std::optional<Key> nextFromStream();
  void endNotice();
  // The ANSI record brought to the screen as it is now.
  void recordShown();

  std::unique_ptr<std::istream> keys_;
  Options options_;
  PrinterPort& printer_;
  Disk& disk_;
  NoticedPrinter noticedPrinter_{printer_, *this};
  KeyDecoder decoder_;
  std::deque<Key> decoded_;
  std::deque<Key> typedAhead_;
  std::unique_ptr<RecordingFile> screens_;
  std::unique_ptr<RecordingFile> ansi_;
  std::unique_ptr<AnsiRenderer> renderer_;

  TextFrame text_;
  std::optional<GraphicsScreen> graphics_;
  GraphicsTextLayer graphicsText_{};
  bool changed_ = true;
  int snapshots_ = 0;
  std::vector<std::string> kept_;
  int beeps_ = 0;
  std::vector<std::string> notices_;
  std::optional<long> noticeUntil_;  // a notice stands until this virtual time
  bool noticeUntilKey_ = false;      // a notice stands until the next key
  long time_ = 10 * 3600;            // the virtual day starts at 10:00:00
};

}  // namespace kov
