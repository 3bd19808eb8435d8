#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameWorld.h"
#include "flow/GameManager.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/Node.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/MainMenu.h"

// The game as the window builds it with its menus, offline, on the headless backend, with the
// device settings and the sound backend of the test; fingers tap the canvas a frame at a time.
struct DeviceGame {
  // notch: pixels a notch takes off the top of the screen.
  explicit DeviceGame(DeviceSettings* settings = nullptr, AudioBackend* audio = nullptr,
                      float notch = 0.0f)
      : game(Options()) {
    backend = std::make_unique<HeadlessBackend>(game.world());
    game.world().screen().safeArea.height -= notch;
    if (settings) game.world().SetSettings(settings);
    if (audio) game.world().SetAudio(audio);
    game.Build();
    canvas = UiCanvas::Of(game.menu()->node());
    Frames(2);
  }
  ~DeviceGame() { game.world().SetAudio(nullptr); }
  static GameWorldOptions Options() {
    GameWorldOptions o;
    o.menus = true;
    return o;
  }

  void Frames(int n = 1) { backend->RunFrames(n, 1.0f / 60.0f); }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
  // Taps the middle of a node's rectangle as last laid out.
  void Tap(const Node* node) {
    ASSERT_NE(node, nullptr);
    const Vec2 at =
        canvas->node()->InverseTransformPoint(node->TransformPoint(RectOf(node)->center()));
    World& w = game.world();
    w.input().PushPointer(0, PointerAction::Down, canvas->CanvasToScreen(at));
    Frames(1);
    w.input().PushPointer(0, PointerAction::Up, canvas->CanvasToScreen(at));
    Frames(3);
  }
  // The first node of a name anywhere under a node.
  static Node* FindDeep(Node* from, const std::string& name) {
    if (from->name() == name) return from;
    for (const auto& child : from->children())
      if (Node* found = FindDeep(child.get(), name)) return found;
    return nullptr;
  }
  // The flow controller's short message as written last.
  std::string Message() const {
    Node* holder = game.game()->screens().popUpHolder;
    Node* source = holder ? FindDeep(holder, "Message") : nullptr;
    return source ? source->GetComponent<Text>()->text : std::string("(none)");
  }

  GameWorld game;
  std::unique_ptr<HeadlessBackend> backend;
  UiCanvas* canvas = nullptr;
};
