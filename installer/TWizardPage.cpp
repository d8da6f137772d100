/*
 * The pages run as a chain of modal forms. ShowNextPage blocks in the current page until the next
 * page closes. GoBack closes a page so that its caller's ShowNextPage returns, while FormClose
 * ends the process for other closes according to the page's rule.
 */
#include "installer/TWizardPage.h"

#include <memory>

#include "crt/crt.h"
#include "fmx/TClassBuilder.h"
#include "fmx/TControl.h"
#include "installer/SetupSettings.h"

TWizardPage::TWizardPage(TComponent* AOwner) : TForm(AOwner) {}

const TClassInfo& TWizardPage::StaticClassInfo() {
  // The lambda runs on the first call only, so the class is registered once however many pages are
  // created.
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TWizardPage, TForm>("TWizardPage");
    c.Method("FormActivate", &TWizardPage::FormActivate);
    c.Method("FormClose", &TWizardPage::FormClose);
    c.Method("actionBackExecute", &TWizardPage::actionBackExecute);
    c.Method("actionExitExecute", &TWizardPage::actionExitExecute);
    return c.Info();
  }();
  return info;
}

void TWizardPage::FormActivate(TObject* /*Sender*/) {
  if (pActivated) return;
  pActivated = true;
  TControl* button = DefaultButton();
  if (button && button->AbsoluteEnabled()) button->SetFocus();
}

void TWizardPage::FormClose(TObject* /*Sender*/, TCloseAction& Action) {
  switch (CloseRule()) {
    case TCloseRule::Refuse:
      Action = caNone;
      return;
    case TCloseRule::EndUnlessGoingBack:
      // Going back leaves Action as the framework passed it. The page then closes and the earlier
      // page's ShowNextPage returns.
      if (pGoingBack) return;
      crt::exit(0);
    case TCloseRule::EndProcess:
      crt::exit(0);
  }
}

void TWizardPage::actionBackExecute(TObject* /*Sender*/) {
  GoBack();
}

void TWizardPage::actionExitExecute(TObject* /*Sender*/) {
  ExitSetup();
}

void TWizardPage::SetPageCaption(TCaptionRule rule) {
  const UnicodeString name = SetupSettings->GetSoftwareName();
  const UnicodeString version = SetupSettings->GetSoftwareVersion();
  // For a name N and version 1.0 the captions are "N installer", "N version 1.0" and "Setup N
  // 1.0".
  switch (rule) {
    case TCaptionRule::Installer:
      SetCaption(name + " installer");
      break;
    case TCaptionRule::Version:
      SetCaption(name + " version " + version);
      break;
    case TCaptionRule::Setup:
      SetCaption("Setup " + name + " " + version);
      break;
  }
}

void TWizardPage::ShowNextPage(TCommonCustomForm* next) {
  // Owning the page here frees it even if ShowModal throws.
  std::unique_ptr<TCommonCustomForm> page(next);
  page->ShowModal();
}

void TWizardPage::GoBack() {
  StoreValues();
  // pGoingBack is set before Close because FormClose reads it during the close.
  pGoingBack = true;
  Close();
}

void TWizardPage::ExitSetup() {
  crt::exit(0);
}
