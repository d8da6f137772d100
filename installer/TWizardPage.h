#pragma once

#include "fmx/FmxTypes.h"
#include "fmx/TForm.h"

class TControl;

// What every wizard page shares: the caption, the first-activation focus, the forward, Back and Exit
// actions and the close rules with the process exit codes. A page class derives from it, registers its
// own published members with TWizardPage as the base class, and reads its form file at the end of its
// constructor (LoadFormResource), so its FormCreate runs with every control bound.
class TWizardPage : public TForm {
 public:
  explicit TWizardPage(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();

  // Published handlers shared by the pages; their form files bind them by name.
  // First activation moves the focus to DefaultButton() when it is enabled; later ones do nothing.
  void FormActivate(TObject* Sender);
  // Applies CloseRule().
  void FormClose(TObject* Sender, TCloseAction& Action);
  void actionBackExecute(TObject* Sender);
  void actionExitExecute(TObject* Sender);

 protected:
  enum class TCaptionRule { Installer, Version, Setup };
  enum class TCloseRule {
    // Closing the page ends the process with exit code 0.
    EndProcess,
    // As EndProcess, except when the page closes through its Back action.
    EndUnlessGoingBack,
    // The window stays open; the page leaves only through its forward or finish action.
    Refuse
  };

  // The caption by its rule from the settings' name and version; pages call it first in FormCreate.
  void SetPageCaption(TCaptionRule rule);
  // The forward action: shows the next page, made with this page as owner, modally and frees it when the
  // modal show returns (only after that page went Back).
  void ShowNextPage(TCommonCustomForm* next);
  // Back: stores the page's values, marks the close as going back and closes the page.
  void GoBack();
  // Exit: ends the process at once with exit code 0; nothing is stored.
  [[noreturn]] void ExitSetup();

  virtual TControl* DefaultButton() { return nullptr; }
  virtual TCloseRule CloseRule() const { return TCloseRule::EndUnlessGoingBack; }
  // Writes the page's values into the settings object before Back closes the page.
  virtual void StoreValues() {}

  bool pActivated = false;
  bool pGoingBack = false;
};
