#pragma once

namespace engine {

/// ENet's process-wide set-up, counted: whoever opens an ENet host holds one of these for as
/// long as the host lives, so any number of transports, match-maker clients and relays (a bench
/// runs several in one process) can come and go, and the last one out tears ENet down.
class EnetLibrary {
 public:
  EnetLibrary();
  ~EnetLibrary();
  EnetLibrary(const EnetLibrary&) = delete;
  EnetLibrary& operator=(const EnetLibrary&) = delete;

  /// False when ENet could not be set up (logged); no host can be made then.
  bool ready() const { return ready_; }

 private:
  bool ready_ = false;
};

}  // namespace engine
