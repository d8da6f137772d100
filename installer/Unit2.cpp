/*
 * Shows the licence in the language picked earlier and lets the user go on only while it is
 * accepted. FormCreate fills the memo from an embedded resource and restores the accepted choice
 * from SetupSettings. A change on either radio button runs FollowAcceptance, which ties Next to
 * the accept button. StoreValues and Next write the choice back to SetupSettings, and Next then
 * opens the destination folder page.
 */
#include "installer/Unit2.h"

#include <memory>

#include "fmx/TAction.h"
#include "fmx/TClassBuilder.h"
#include "fmx/TStyleBook.h"
#include "installer/SetupSettings.h"
#include "installer/Unit3.h"
#include "pack/tzkactionlist_class.h"
#include "pack/tzkbutton_class.h"
#include "pack/tzklabel_class.h"
#include "pack/tzkmemo_class.h"
#include "pack/tzkpanel_class.h"
#include "pack/tzkradiobutton_class.h"
#include "system/TEncoding.h"
#include "system/TResourceStream.h"
#include "system/TStrings.h"
#include "winapi/Resources.h"

TForm3* Form3 = nullptr;

TForm3::TForm3(TComponent* Owner) : TWizardPage(Owner) {
  StaticClassInfo();
  LoadFormResource();
}

const TClassInfo& TForm3::StaticClassInfo() {
  // Built once, on the first call, and kept in a function-local static. The constructor calls it
  // before LoadFormResource so the registration exists before the form resource is loaded.
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TForm3, TWizardPage>("TForm3");
    c.Method("FormCreate", &TForm3::FormCreate);
    c.Method("rbIAcceptChange", &TForm3::rbIAcceptChange);
    c.Method("rbIDoNotAcceptChange", &TForm3::rbIDoNotAcceptChange);
    c.Method("actionNextExecute", &TForm3::actionNextExecute);
    c.Field("zkPanel1", &TForm3::zkPanel1);
    c.Field("zkLabel1", &TForm3::zkLabel1);
    c.Field("zkLabel2", &TForm3::zkLabel2);
    c.Field("zkPanel2", &TForm3::zkPanel2);
    c.Field("zkLabel3", &TForm3::zkLabel3);
    c.Field("MemoLicense", &TForm3::MemoLicense);
    c.Field("rbIAccept", &TForm3::rbIAccept);
    c.Field("rbIDoNotAccept", &TForm3::rbIDoNotAccept);
    c.Field("btnBack", &TForm3::btnBack);
    c.Field("btnNext", &TForm3::btnNext);
    c.Field("btnExit", &TForm3::btnExit);
    c.Field("StyleBook1", &TForm3::StyleBook1);
    c.Field("zkActionList1", &TForm3::zkActionList1);
    c.Field("actionExit", &TForm3::actionExit);
    c.Field("actionBack", &TForm3::actionBack);
    c.Field("actionNext", &TForm3::actionNext);
    return c.Info();
  }();
  return info;
}

void TForm3::FormCreate(TObject* /*Sender*/) {
  SetPageCaption(TCaptionRule::Setup);
  // Next starts disabled. Only FollowAcceptance, run from the radio buttons' change handlers,
  // turns it on.
  btnNext->SetEnabled(false);
  LoadLicense();
  rbIAccept->SetIsChecked(SetupSettings->GetLicenseAccepted());
  // The two buttons are set as opposites, so exactly one of them shows as chosen.
  rbIDoNotAccept->SetIsChecked(!rbIAccept->IsChecked());
}

void TForm3::LoadLicense() {
  // Language index 0 picks Resource_100 and every other index picks Resource_101, so index 2 would
  // also get Resource_101.
  const UnicodeString name = SetupSettings->GetLanguageIndex() == 0 ? "Resource_100" : "Resource_101";
  std::unique_ptr<TStringList> lines(new TStringList());
  {
    std::unique_ptr<TResourceStream> stream(new TResourceStream(HInstance, name, RT_RCDATA));
    lines->LoadFromStream(stream.get(), TEncoding::UTF8);
  }
  TStrings* memoLines = MemoLicense->Lines();
  // The copy runs between BeginUpdate and EndUpdate, so the memo takes all the lines as one
  // update.
  memoLines->BeginUpdate();
  memoLines->Clear();
  for (int i = 0; i < lines->Count(); ++i) memoLines->Add(lines->Get(i));
  memoLines->EndUpdate();
}

void TForm3::FollowAcceptance() {
  btnNext->SetEnabled(rbIAccept->IsChecked());
}

void TForm3::rbIAcceptChange(TObject* /*Sender*/) {
  FollowAcceptance();
}

void TForm3::rbIDoNotAcceptChange(TObject* /*Sender*/) {
  FollowAcceptance();
}

void TForm3::StoreValues() {
  SetupSettings->SetLicenseAccepted(rbIAccept->IsChecked());
}

void TForm3::actionNextExecute(TObject* /*Sender*/) {
  StoreValues();
  ShowNextPage(new TForm4(this));
}

TControl* TForm3::DefaultButton() {
  return btnNext;
}
