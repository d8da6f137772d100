#pragma once

#include <memory>
#include <vector>

#include "fmx/TControl.h"

// A control drawn by the rules of the active style. StyleLookup names its rules; an empty lookup takes
// the class's default. The style is loaded when the control is first shown on a form (or by
// ApplyStyleLookup); ApplyStyle then runs, and FindStyleResource finds the parts the style gives.
class TStyledControl : public TControl {
 public:
  explicit TStyledControl(TComponent* AOwner);
  ~TStyledControl() override;
  static const TClassInfo& StaticClassInfo();

  const UnicodeString& StyleLookup() const { return styleLookup_; }
  void SetStyleLookup(const UnicodeString& lookup);
  // The lookup used when StyleLookup is empty ("buttonstyle" for a button).
  virtual UnicodeString DefaultStyleLookupName() const;
  // Loads the style when it is not loaded yet.
  void ApplyStyleLookup();
  void NeedStyleLookup();
  bool IsStyleLoaded() const { return styleLoaded_; }
  // A named part of the loaded style, or null (also when no style is loaded).
  TFmxObject* FindStyleResource(const UnicodeString& name, bool clone = false);

 protected:
  // Runs after the style was loaded.
  virtual void ApplyStyle();
  // Runs before the style is released.
  virtual void FreeStyle();
  void ParentChanged(TFmxObject* oldParent) override;

 private:
  void LoadStyle();
  void ReleaseStyle();
  UnicodeString styleLookup_;
  bool styleLoaded_ = false;
  std::vector<std::unique_ptr<TFmxObject>> parts_;
};
