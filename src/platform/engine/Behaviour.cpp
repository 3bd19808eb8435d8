/*
 * Connects a component to its world and passes lifecycle, sequence and clock requests on to it.
 * The world is looked up through the node on each call, so no pointer to it is kept here. Without
 * a world the sequence calls do nothing, while the clock and random accessors need one.
 */
#include "platform/engine/Behaviour.h"

#include "common/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

Behaviour::~Behaviour() = default;

World* Component::world() const {
  return node_ ? node_->world() : nullptr;
}

void Behaviour::SetEnabled(bool value) {
  if (enabled_ == value) return;
  // Set before the refresh, so the world sees the new value; without a world only the flag
  // changes.
  enabled_ = value;
  if (World* w = world()) w->RefreshLifecycle(*this);
}

bool Behaviour::IsActiveAndEnabled() const {
  return enabled_ && node() && node()->ActiveInHierarchy() && !destroyed_;
}

void Behaviour::StartSequence(std::string name, Sequence sequence) {
  World* w = world();
  if (!w) return;
  // A non-null world() implies a node, so node() needs no check.
  if (!node()->ActiveInHierarchy() || destroyed_) {
    Log::Warning("sequence " + name + " not started: " + node()->name() + " is inactive");
    return;
  }
  w->sequences().Start(this, std::move(name), std::move(sequence));
}

void Behaviour::StopSequence(std::string_view name) {
  if (World* w = world()) w->sequences().Stop(this, name);
}

void Behaviour::StopAllSequences() {
  if (World* w = world()) w->sequences().StopAll(this);
}

bool Behaviour::IsSequenceRunning(std::string_view name) const {
  World* w = world();
  return w && w->sequences().IsRunning(this, name);
}

const GameClock& Behaviour::clock() const {
  return world()->clock();
}
float Behaviour::deltaTime() const {
  return world()->clock().deltaTime;
}
double Behaviour::time() const {
  return world()->clock().time;
}
Random& Behaviour::random() const {
  return world()->random();
}
