#pragma once
// How pictures are shown on this terminal, learnt from its answers to the
// queries sent at start: a kitty graphics answer, the primary device
// attributes (a 4 among them means sixel), the size of a cell in pixels.
// Pure: the answers go in as the key decoder hands them over.
#include <optional>
#include <string>
#include <string_view>

namespace kov {

enum class GraphicsMode { automatic, sixel, kitty, cells };

// "auto", "sixel", "kitty", "cells"; nothing for any other name.
std::optional<GraphicsMode> graphicsModeFromName(std::string_view name);

class GraphicsProbe {
 public:
  // One answer as the key decoder gives it ("[?62;4c", "_Gi=31;OK", "[6;16;8t").
  void reply(const std::string& answer);
  // The device attributes have come back; every answer to the earlier
  // queries has arrived by then.
  bool answered() const { return attributesSeen_; }
  // The mode for pictures: the requested one unless it is automatic.
  GraphicsMode decide(GraphicsMode requested) const;

  struct CellSize {
    int width, height;
  };
  // A cell's size in pixels from the terminal's answer, if it gave one.
  std::optional<CellSize> cellSize() const { return cell_; }

 private:
  bool attributesSeen_ = false;
  bool sixel_ = false;
  bool kitty_ = false;
  std::optional<CellSize> cell_;
};

}  // namespace kov
