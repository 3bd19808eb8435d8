/*
 * Edits one line of UTF-8 text at a caret held as a byte index, moving and erasing by whole code
 * points so that the caret stays on a boundary. Typed and pasted text passes through Type(), which
 * filters it, inserts it and emits the change. Focus is requested from the canvas, and
 * OnFocusChanged() records the result. Refresh() updates the label when text or focus changes are
 * handled, while Update() blinks and places the caret from the label's fitted text size.
 */
#include "platform/engine/ui/UiTextField.h"

#include <cmath>

#include "platform/engine/Node.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiRect.h"

namespace {
bool IsContinuation(char c) {
  // UTF-8 bytes after the first of a letter have the form 10xxxxxx, so counting the other bytes
  // counts letters.
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The next letter of UTF-8 text from a byte index, and its length; false at the end or on a
// broken sequence.
bool NextLetter(const std::string& s, size_t at, char32_t& letter, size_t& length) {
  if (at >= s.size()) return false;
  auto c = static_cast<unsigned char>(s[at]);
  // The lead byte's high bits give the length; 0 marks a byte that cannot start a letter.
  length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || at + length > s.size()) return false;
  // Masks off the length bits, and the loop adds six bits per further byte: C3 A9 gives 3, then 3
  // * 64 + 0x29 = 0xE9.
  letter = length == 1 ? c : c & (0x3F >> (length - 1));
  for (size_t i = 1; i < length; ++i) {
    if (!IsContinuation(s[at + i])) return false;
    letter = (letter << 6) | (static_cast<unsigned char>(s[at + i]) & 0x3F);
  }
  return true;
}
}  // namespace

size_t UiTextField::Letters() const {
  size_t n = 0;
  for (char c : text_)
    if (!IsContinuation(c)) ++n;
  return n;
}

void UiTextField::SetText(const std::string& value) {
  std::string before = text_;
  // Emptied before typing, so the length limit counts only the new value's letters and insertion
  // starts at byte 0.
  text_.clear();
  caret_ = 0;
  Type(value);
  if (text_ == before) Refresh();
}

void UiTextField::Type(const std::string& utf8) {
  std::string accepted;
  size_t letters = Letters();
  size_t at = 0, length = 0;
  char32_t letter = 0;
  // Stops at the first broken sequence and keeps what was accepted before it.
  while (NextLetter(utf8, at, letter, length)) {
    bool printable = letter >= 0x20 && letter != 0x7F;
    // A refused letter is skipped and the rest still tried. With 14 letters present and a limit of
    // 16, typing five acceptable ones adds the first two.
    if (printable && (!allowed || allowed(letter)) && letters < maxLength) {
      accepted.append(utf8, at, length);
      ++letters;
    }
    at += length;
  }
  if (accepted.empty()) return;
  text_.insert(caret_, accepted);
  caret_ += accepted.size();
  Refresh();
  changed.Emit(text_);
}

void UiTextField::HandleKey(Key key) {
  switch (key) {
    case Key::Backspace:
      if (caret_ > 0) {
        // Steps back over continuation bytes to the letter's lead byte, so a two-byte letter goes
        // in one press.
        size_t from = caret_ - 1;
        while (from > 0 && IsContinuation(text_[from])) --from;
        text_.erase(from, caret_ - from);
        caret_ = from;
        Refresh();
        changed.Emit(text_);
      }
      break;
    case Key::Delete:
      if (caret_ < text_.size()) {
        size_t to = caret_ + 1;
        while (to < text_.size() && IsContinuation(text_[to])) ++to;
        text_.erase(caret_, to - caret_);
        Refresh();
        changed.Emit(text_);
      }
      break;
    case Key::Left:
      // The condition itself moves the caret, one byte at a time, until it rests on a lead byte or
      // at 0.
      while (caret_ > 0 && IsContinuation(text_[--caret_])) {
      }
      Refresh();
      break;
    case Key::Right:
      if (caret_ < text_.size()) {
        ++caret_;
        while (caret_ < text_.size() && IsContinuation(text_[caret_])) ++caret_;
      }
      Refresh();
      break;
    case Key::Home:
      caret_ = 0;
      Refresh();
      break;
    case Key::End:
      caret_ = text_.size();
      Refresh();
      break;
    case Key::Paste: {
      std::string pasted = world()->app().GetClipboard();
      // Type() drops control characters, so line breaks and tabs become spaces first to keep the
      // words apart.
      for (char& c : pasted)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
      Type(pasted);
      break;
    }
    case Key::Enter:
      // Emitted before Blur(), so submit handlers run before this call gives up the focus.
      submitted.Emit(text_);
      Blur();
      break;
    case Key::Back:
      Blur();
      break;
  }
}

void UiTextField::Focus() {
  if (UiCanvas* c = canvas()) c->SetFocus(this);
}

void UiTextField::Blur() {
  // The check keeps this field from clearing a focus that has already moved to another widget.
  if (UiCanvas* c = canvas(); c && c->focused() == this) c->SetFocus(nullptr);
}

void UiTextField::OnFocusChanged(bool focused) {
  focused_ = focused;
  // Restarts the blink, so the caret is visible for the first half second after focusing.
  focusTime_ = node() && world() ? time() : 0.0;
  if (focused) caret_ = text_.size();
  Refresh();
  focusChanged.Emit(focused);
}

void UiTextField::OnClick(const UiPointer&) {
  Focus();
}

void UiTextField::Refresh() {
  if (!label) return;
  bool empty = text_.empty();
  label->SetText(empty && !focused_ ? placeholder : Shown(text_.size()));
  if (auto* t = label->node()->GetComponent<Text>())
    t->color = empty && !focused_ ? t->color.WithAlpha(0.55f) : t->color.WithAlpha(1.0f);
}

std::string UiTextField::Shown(size_t bytes) const {
  if (!masked) return text_.substr(0, bytes);
  std::string dots;
  for (size_t i = 0; i < bytes && i < text_.size(); ++i) {
    // One dot for each lead byte, so a multi-byte letter shows one dot and the caret can be
    // measured against the same dots.
    if (!IsContinuation(text_[i])) dots += "\u2022";
  }
  return dots;
}

void UiTextField::Update() {
  if (!caret || !label) return;
  bool blinkOn = focused_ && std::fmod(time() - focusTime_, 1.0) < 0.5;
  caret->SetActive(blinkOn);
  if (!blinkOn) return;
  // The caret sits after the letters before it, at the size the label fitted them; it is
  // pinned to the field's left edge, where the label starts at textInset.
  UiRect* caretRect = RectOf(caret);
  Text* t = label->node()->GetComponent<Text>();
  if (!caretRect || !t) return;
  // Falls back to the text's nominal size while the label reports no fitted size.
  float size = label->fittedSize() > 0 ? label->fittedSize() : t->size;
  float before = world()->textMeasure().LineWidth(Shown(caret_), size, t->font, t->bold);
  caretRect->position.x = textInset + before + 3.0f;
  caretRect->size.y = size * 1.05f;
}
