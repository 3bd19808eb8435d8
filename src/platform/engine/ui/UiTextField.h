#pragma once

#include <functional>
#include <string>

#include "platform/engine/Input.h"
#include "platform/engine/Signal.h"
#include "platform/engine/ui/UiWidget.h"

class Node;
class UiLabel;

// A one-line text entry: a tap focuses it and the window opens its text input (with the
// on-screen keyboard where there is one); typed text goes in at the caret, Backspace and Delete
// take a letter out, the arrows, Home and End move the caret, Paste inserts the clipboard, Enter
// submits and Back or a tap elsewhere lets it go. Letters are counted, not bytes.
class UiTextField : public UiWidget {
 public:
  size_t maxLength = 16;                  // letters at most
  std::function<bool(char32_t)> allowed;  // letters it takes (all printable when empty)
  UiLabel* label = nullptr;               // draws the text or the placeholder
  Node* caret = nullptr;                  // the blinking caret
  std::string placeholder;                // shown while empty and unfocused
  float textInset = 32.0f;                // units from the field's left edge to the text
  bool masked = false;                    // shows a dot per letter (passwords)

  Signal<const std::string&> changed;
  Signal<const std::string&> submitted;
  Signal<bool> focusChanged;

  const std::string& text() const { return text_; }
  // Replaces the text (cut to the allowed letters and length).
  void SetText(const std::string& value);
  // The caret's place, in bytes from the start.
  size_t caretIndex() const { return caret_; }
  bool focused() const { return focused_; }
  // Takes or lets go of the typed text.
  void Focus();
  void Blur();

  // Called by the canvas: typed text, a key, the focus given or taken.
  void Type(const std::string& utf8);
  void HandleKey(Key key);
  void OnFocusChanged(bool focused);

  void OnClick(const UiPointer& pointer) override;
  void Update() override;

 private:
  void Refresh();
  size_t Letters() const;
  // What the label draws of the first bytes of the text: the text itself, or a dot a letter.
  std::string Shown(size_t bytes) const;
  std::string text_;
  size_t caret_ = 0;
  bool focused_ = false;
  double focusTime_ = 0.0;
};
