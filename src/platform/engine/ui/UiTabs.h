#pragma once

#include <string>
#include <vector>

#include "platform/engine/Signal.h"
#include "platform/engine/ui/UiWidget.h"

class Node;

// A row of tabs side by side, one selected: a click on a tab selects it and announces its index.
// The tabs are built from their labels, each an equal share of the row's width.
class UiTabs : public UiWidget {
 public:
  Signal<int> selectionChanged;

  // Builds one tab per label (replacing any there were) and selects the first.
  void SetTabs(const std::vector<std::string>& labels);
  // Selects a tab; a change announces it when notify is true.
  void Select(int index, bool notify = false);
  int selected() const { return selected_; }
  int tabCount() const { return static_cast<int>(tabs_.size()); }
  // The node of a tab, or nullptr.
  Node* tab(int index) const;
  // The tab under a canvas point, or -1.
  int TabAt(Vec2 canvasPoint) const;

  void OnClick(const UiPointer& pointer) override;

 private:
  void Paint();
  std::vector<Node*> tabs_;
  int selected_ = 0;
};
