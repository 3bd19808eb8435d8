/*
 * Walks the interface tree from its root and writes the active buttons and non-empty labels as
 * text lines. A poller on the world triggers the walk; the lines are gathered in memory, written
 * to a side file and renamed over the target, so a reader does not meet a half-written file under
 * the final name.
 */
#include "app/UiDump.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiRect.h"

namespace {
constexpr int kEveryFrames = 6;

void Walk(const Node& node, const std::string& path, int windowHeight, std::ostream& out) {
  if (!node.activeSelf()) return;
  const std::string here = path.empty() ? node.name() : path + "/" + node.name();
  const UiButton* button = node.GetComponent<UiButton>();
  const UiLabel* label = node.GetComponent<UiLabel>();
  const UiRect* rect = RectOf(&node);
  if (rect && (button || (label && !label->text().empty()))) {
    if (UiCanvas* canvas = UiCanvas::Of(&node)) {
      auto screen = [&](Vec2 local) {
        return canvas->CanvasToScreen(
            canvas->node()->InverseTransformPoint(node.TransformPoint(local)));
      };
      // The corners are sorted because a transform may swap them, then y is turned over: at height
      // 960, corners at y 860 and 900 give top 60 and height 40.
      Vec2 a = screen(rect->min()), b = screen(rect->max());
      const float left = std::fmin(a.x, b.x), right = std::fmax(a.x, b.x);
      const float top = static_cast<float>(windowHeight) - std::fmax(a.y, b.y);
      const float bottom = static_cast<float>(windowHeight) - std::fmin(a.y, b.y);
      std::string text = label ? label->text() : std::string();
      // Tabs and line breaks separate fields and records in the file, so a label's own become
      // spaces.
      for (char& c : text)
        if (c == '\n' || c == '\t') c = ' ';
      out << here << '\t' << std::lround(left) << ' ' << std::lround(top) << ' '
          << std::lround(right - left) << ' ' << std::lround(bottom - top) << '\t' << text << '\n';
    }
  }
  for (const auto& child : node.children()) Walk(*child, here, windowHeight, out);
}
}  // namespace

int UiDump::Attach(World& world, std::filesystem::path file, int windowHeight) {
  auto frame = std::make_shared<int>(0);
  return world.AddPoller([&world, file, windowHeight, frame] {
    // The count goes up first, so the first write comes on the sixth call and the next on the
    // twelfth.
    if (++*frame % kEveryFrames != 0) return;
    std::ostringstream out;
    Walk(world.uiRoot(), "", windowHeight, out);
    std::filesystem::path part = file;
    part += ".part";
    {
      // The inner block closes the stream, flushing it, before the rename.
      std::ofstream f(part, std::ios::trunc);
      f << out.str();
      if (!f) return;
    }
    std::error_code ec;
    std::filesystem::rename(part, file, ec);
  });
}
