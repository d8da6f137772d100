#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class TCommonCustomForm;
class TComponent;
class TTimer;

// Drives modal loops from a timer that runs inside them. Each step runs on the innermost modal form once
// one is up and active; a step that returns false is tried again on the next tick. A step that never
// completes fails the test and closes the form, so a broken box cannot hang the run.
class ModalScript {
 public:
  using Step = std::function<bool(TCommonCustomForm*)>;

  explicit ModalScript(std::vector<Step> steps, std::vector<TComponent*> owners = {});
  ~ModalScript();
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  // The innermost modal form among the owners' forms (the one created last) that is not closing yet.
  TCommonCustomForm* ModalForm() const;

 private:
  void Tick();

  std::vector<Step> steps_;
  std::vector<TComponent*> owners_;
  std::unique_ptr<TTimer> timer_;
  std::size_t done_ = 0;
  int tries_ = 0;
};
