#pragma once

#include <memory>

#include "fmx/TStyledControl.h"
#include "fmx/TTextSettings.h"

class TStrings;
class TStringList;

enum class TControlType { Styled, Platform };

// A multi-line text. Lines is the text as a string list: a change of the list shows in the memo and
// what the user types is in the list.
class TMemo : public TStyledControl {
 public:
  explicit TMemo(TComponent* AOwner);
  ~TMemo() override;
  static const TClassInfo& StaticClassInfo();

  TStrings* Lines() const;
  UnicodeString Text() const;
  void SetText(const UnicodeString& text);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  bool ShowScrollBars() const { return showScrollBars_; }
  void SetShowScrollBars(bool value);
  TControlType ControlType() const { return controlType_; }
  void SetControlType(TControlType type) { controlType_ = type; }
  TTextSettings* TextSettings() const { return textSettings_.get(); }
  // Moves the caret to the end and scrolls it into view.
  void GoToTextEnd();

  TNotifyEvent OnChange;
  UnicodeString DefaultStyleLookupName() const override;

 private:
  friend class TMemoLines;
  void LinesChanged();
  std::unique_ptr<TStringList> lines_;
  std::unique_ptr<TTextSettings> textSettings_;
  bool readOnly_ = false;
  bool wordWrap_ = false;
  bool showScrollBars_ = true;
  bool syncing_ = false;
  TControlType controlType_ = TControlType::Styled;
};
