#include "platform/scripted/scripted_machine.h"

#include <sstream>

#include "platform/cp437.h"
#include "platform/picture_output.h"
#include "platform/terminal/sequences.h"
#include "platform/text_frame.h"

namespace kov {
namespace {

std::string hex(int v) {
  static const char digits[] = "0123456789ABCDEF";
  return std::string(1, digits[v & 15]);
}

}  // namespace

ScriptedMachine::ScriptedMachine(std::unique_ptr<std::istream> keys, Options options, PrinterPort& printer, Disk& disk)
    : keys_(std::move(keys)), options_(std::move(options)), printer_(printer), disk_(disk) {
  if (!options_.screensPath.empty())
    screens_ = std::make_unique<RecordingFile>(options_.screensPath, RecordingFile::Mode::append);
  if (!options_.ansiPath.empty()) {
    ansi_ = std::make_unique<RecordingFile>(options_.ansiPath, RecordingFile::Mode::truncate);
    renderer_ = std::make_unique<AnsiRenderer>(AnsiRenderer::Options{});
    ansi_->write(renderer_->start());
  }
}

ScriptedMachine::~ScriptedMachine() {
  try {
    finish();
  } catch (const RecordingFailed&) {
    // Too late to tell: a run that wants to know calls finish() itself.
  }
}

void ScriptedMachine::finish() {
  if (renderer_ && ansi_) ansi_->write(renderer_->stop());
  renderer_.reset();
  if (ansi_) ansi_->close();
  if (screens_) screens_->close();
}

void ScriptedMachine::showText(const TextFrame& frame) {
  if (graphics_ || !(frame == text_)) {
    changed_ = true;
    text_ = frame;
  }
  graphics_.reset();
  if (renderer_) ansi_->write(renderer_->frame(frame));
}

void ScriptedMachine::showGraphics(const GraphicsScreen& screen, const GraphicsTextLayer& text) {
  // As on the terminal: an unchanged picture is neither sent nor snapshotted
  // again, and a changed one goes as the difference of its cells.
  if (graphics_ && graphics_->showsSameAs(screen) && graphicsText_ == text) return;
  changed_ = true;
  graphics_ = screen;
  graphicsText_ = text;
  if (renderer_)
    ansi_->write(renderer_->cells(renderCells(screen, text), static_cast<uint8_t>(screen.background() & 15)));
}

void ScriptedMachine::beep() {
  ++beeps_;
  if (renderer_) ansi_->write(seq::BEL);
}

void ScriptedMachine::showNotice(const std::string& text) {
  notices_.push_back(text);
  noticeUntil_ = time_ + 3;
  noticeUntilKey_ = false;
  if (!renderer_) return;
  renderer_->setNotice(text);
  recordShown();
}

void ScriptedMachine::showNoticeUntilKey(const std::string& text) {
  showNotice(text);
  noticeUntilKey_ = true;
}

void ScriptedMachine::endNotice() {
  if (!noticeUntil_) return;
  noticeUntil_.reset();
  noticeUntilKey_ = false;
  if (!renderer_) return;
  renderer_->clearNotice();
  recordShown();
}

void ScriptedMachine::recordShown() {
  if (graphics_)
    ansi_->write(
        renderer_->cells(renderCells(*graphics_, graphicsText_), static_cast<uint8_t>(graphics_->background() & 15)));
  else ansi_->write(renderer_->frame(text_));
}

void ScriptedMachine::snapshot() {
  if (!changed_) return;
  changed_ = false;
  ++snapshots_;
  if (!screens_ && !options_.keepSnapshots) return;
  std::ostringstream out;
  if (graphics_) {
    std::string image = options_.screensPath + "." + std::to_string(snapshots_) + ".png";
    if (screens_) {
      const std::vector<uint8_t> png = encodePng(*graphics_, 0);
      RecordingFile::writeWhole(image, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    }
    out << "--- screen " << snapshots_ << " graphics image " << image << " ---\n";
    for (const auto& row : graphicsText_) {
      std::string line;
      for (uint8_t ch : row) appendUtf8(line, cp437ToUnicode(ch));
      trimTrailingBlanks(line);
      out << line << '\n';
    }
  } else {
    out << "--- screen " << snapshots_ << " text cursor " << text_.cursorRow << "," << text_.cursorColumn << " border "
        << int(text_.border) << " ---\n";
    for (const auto& row : text_.cells) {
      std::string line;
      for (const Cell& c : row) appendUtf8(line, cp437ToUnicode(c.ch));
      trimTrailingBlanks(line);
      out << line << '\n';
    }
    if (options_.colours) {
      for (const auto& row : text_.cells) {
        std::string line;
        for (const Cell& c : row) line += hex(c.fg) + hex(c.bg);
        out << line << '\n';
      }
    }
  }
  if (options_.keepSnapshots) kept_.push_back(out.str());
  if (screens_) screens_->write(out.str());
}

std::optional<Key> ScriptedMachine::nextFromStream() {
  while (decoded_.empty()) {
    int byte = keys_ ? keys_->get() : EOF;
    if (byte == EOF) {
      for (Key& k : decoder_.finish()) decoded_.push_back(k);
      if (decoded_.empty()) return std::nullopt;
      break;
    }
    for (Key& k : decoder_.feed(static_cast<uint8_t>(byte))) decoded_.push_back(k);
    decoder_.takeReplies();
  }
  Key k = decoded_.front();
  decoded_.pop_front();
  return k;
}

std::optional<Key> ScriptedMachine::typedAheadKey() {
  if (typedAhead_.empty()) return std::nullopt;
  Key k = typedAhead_.front();
  typedAhead_.pop_front();
  return k;
}

Key ScriptedMachine::waitKey() {
  snapshot();
  std::optional<Key> k = typedAheadKey();
  // Every key of the stream is pressed at the moment the program waits.
  if (!k) k = nextFromStream();
  if (!k) throw KeysExhausted{};
  endNotice();  // gone at the next key, which still counts
  return *k;
}

}  // namespace kov
