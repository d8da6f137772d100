/*
 * Builds modal message and question boxes at run time: each public operation creates a form owned
 * by the application, adds a word-wrapped label and one or two buttons, shows it modally, frees
 * it, and maps the modal result to an integer. The default button is the one given a name; the
 * form's activation handler looks it up by that name and focuses it once per dialog object,
 * tracked by pActivated. The error and status helpers only compose a text and call ShowOk.
 */
#include "util/TMessageDialog.h"

#include <memory>

#include "fmx/TApplication.h"
#include "fmx/TBitmap.h"
#include "fmx/TCustomImageList.h"
#include "fmx/TForm.h"
#include "pack/tzkbutton_class.h"
#include "pack/tzkimage_class.h"
#include "pack/tzklabel_class.h"

namespace {

enum class TLabelLayout { Standard, Centered, Picture };

// Result is the modal result a button closes the box with; Name, when present, is what the focus
// handler looks the default button up by.
struct TButtonSpec {
  const char* Caption;
  TModalResult Result;
  int TabOrder;
  const char* Name;  // only the default button has one
};

// The gap between the two buttons of a question box.
constexpr float kButtonGap = 7;

// The application is the owner, so a form not deleted here is freed with it.
TForm* CreateBoxForm(const UnicodeString& title, int width, int height) {
  TForm* form = TForm::CreateNew(Application);
  form->SetHeight(height);
  form->SetWidth(width);
  form->SetPosition(TFormPosition::ScreenCenter);
  form->SetBorderStyle(TFmxFormBorderStyle::Single);
  form->SetCaption(title);
  return form;
}

// Standard and Centered share fixed bounds with auto-size off; Picture keeps auto-size and sits
// right of the image area.
void CreateLabel(TForm* form, TLabelLayout layout, const UnicodeString& text) {
  TzkLabel* label = new TzkLabel(form);
  label->SetParent(form);
  TTextSettings* settings = label->TextSettings();
  settings->SetWordWrap(true);
  switch (layout) {
    case TLabelLayout::Standard:
      settings->SetHorzAlign(TTextAlign::Leading);
      settings->SetVertAlign(TTextAlign::Leading);
      label->SetAutoSize(false);
      label->SetBounds(8, 16, 332, 70);
      break;
    case TLabelLayout::Centered:
      label->SetAutoSize(false);
      label->SetBounds(8, 16, 332, 70);
      label->SetAlign(TAlignLayout::Center);
      break;
    case TLabelLayout::Picture:
      label->SetBounds(136, 16, 281, 49);
      break;
  }
  label->SetText(text);
}

// Creates the buttons left to right from firstX; each one after the first stands kButtonGap to the right
// of the one before, whatever width that one turned out to have.
void CreateButtons(TForm* form, float firstX, float y, std::initializer_list<TButtonSpec> specs) {
  float x = firstX;
  for (const TButtonSpec& spec : specs) {
    TzkButton* button = new TzkButton(form);
    button->SetParent(form);
    button->SetModalResult(spec.Result);
    button->Position()->SetX(x);
    button->Position()->SetY(y);
    button->SetText(spec.Caption);
    button->SetTabOrder(spec.TabOrder);
    button->SetTabStop(true);
    if (spec.Name != nullptr) button->SetName(spec.Name);
    x = button->Position()->X() + button->Width() + kButtonGap;
  }
}

// Shows the box and frees it. When the modal show raises, the form stays with its owner, the application.
TModalResult ShowAndFree(TForm* form) {
  const TModalResult result = form->ShowModal();
  delete form;
  return result;
}

// Yes has tab order 1 and No tab order 0, so No comes first in the tab cycle; the Ok button closes
// with mrYes, which the Ok boxes map to 1.
const TButtonSpec kYes{"&Yes", mrYes, 1, nullptr};
const TButtonSpec kNo{"&No", mrNo, 0, "pBtnNo"};
const TButtonSpec kOk{"&Ok", mrYes, 0, "pBtnOk"};

}  // namespace

// Yes stands on the left; any close other than Yes, including closing the window, gives 1.
int TMessageDialog::AskYesNo(UnicodeString Title, UnicodeString Text) {
  TForm* form = CreateBoxForm(Title, 360, 132);
  form->OnActivate = TNotifyEvent(this, &TMessageDialog::FocusNoButton);
  CreateLabel(form, TLabelLayout::Standard, Text);
  CreateButtons(form, 92, 60, {kYes, kNo});
  return ShowAndFree(form) == mrYes ? 0 : 1;
}

// Same box with the buttons swapped and the return reversed: Yes gives 1.
int TMessageDialog::AskNoYes(UnicodeString Title, UnicodeString Text) {
  TForm* form = CreateBoxForm(Title, 360, 132);
  form->OnActivate = TNotifyEvent(this, &TMessageDialog::FocusNoButton);
  CreateLabel(form, TLabelLayout::Standard, Text);
  CreateButtons(form, 92, 60, {kNo, kYes});
  return ShowAndFree(form) == mrYes ? 1 : 0;
}

int TMessageDialog::ShowOk(UnicodeString Title, UnicodeString Text) {
  TForm* form = CreateBoxForm(Title, 366, 132);
  form->OnActivate = TNotifyEvent(this, &TMessageDialog::FocusOkButton);
  CreateLabel(form, TLabelLayout::Standard, Text);
  CreateButtons(form, 132, 60, {kOk});
  return ShowAndFree(form) == mrYes ? 1 : 0;
}

int TMessageDialog::ShowOkCentered(UnicodeString Title, UnicodeString Text) {
  TForm* form = CreateBoxForm(Title, 366, 162);
  form->OnActivate = TNotifyEvent(this, &TMessageDialog::FocusOkButton);
  CreateLabel(form, TLabelLayout::Centered, Text);
  CreateButtons(form, 150, 50, {kOk});
  return ShowAndFree(form) == mrYes ? 1 : 0;
}

// Builds its own form without a fixed border style. Its buttons carry no names and no activation
// handler is set, so no button is focused on showing.
int TMessageDialog::AskYesNoWithImage(UnicodeString Title, UnicodeString Text, TCustomImageList* ImageList,
                                      int ImageIndex) {
  TForm* form = TForm::CreateNew(Application);
  form->SetLeft(0);
  form->SetTop(0);
  form->SetCaption(Title);
  form->SetHeight(172);
  form->SetWidth(450);
  form->SetPosition(TFormPosition::ScreenCenter);

  TzkImage* image = new TzkImage(form);
  image->SetParent(form);
  image->SetBounds(18, 16, 89, 81);
  if (ImageList != nullptr) {
    // The bitmap is requested at the image control's own size; a null result leaves the image
    // blank.
    const TBitmap* picture = ImageList->Bitmap(TSizeF(image->Width(), image->Height()), ImageIndex);
    if (picture != nullptr) image->Bitmap()->Assign(picture);
  }

  CreateLabel(form, TLabelLayout::Picture, Text);
  CreateButtons(form, 200, 94, {{"&Yes", mrYes, 1, nullptr}, {"&No", mrNo, 0, nullptr}});
  return ShowAndFree(form) == mrYes ? 0 : 1;
}

int TMessageDialog::ConfirmUninstall(UnicodeString ProductName, TCustomImageList* ImageList, int ImageIndex) {
  return AskYesNoWithImage(ProductName + " uninstaller",
                           "Are you sure you want to completely remove the " + ProductName +
                               " software and all its components from this operating system?",
                           ImageList, ImageIndex);
}

int TMessageDialog::ShowError(UnicodeString Title, UnicodeString Text) {
  return ShowOk(Title, Text);
}

int TMessageDialog::ShowFileNotExists(UnicodeString Title, UnicodeString Path) {
  return ShowOk(Title, "The file " + Path + " not exists");
}

int TMessageDialog::ShowDirectoryNotExists(UnicodeString Title, UnicodeString Path) {
  return ShowOk(Title, "The directory " + Path + " not exists");
}

int TMessageDialog::ShowDirectoryNotCreated(UnicodeString Title, UnicodeString Path) {
  return ShowOk(Title, "The directory " + Path + " could not be created");
}

int TMessageDialog::ShowOpenDirectoryError(UnicodeString Title, UnicodeString Path) {
  return ShowOk(Title, "Error opening directory: " + Path);
}

int TMessageDialog::ShowShellExecuteError(UnicodeString Title, UnicodeString Verb, UnicodeString File) {
  return ShowOk(Title, "Shellexecute error " + Verb + " " + File);
}

int TMessageDialog::DiscardMessage(UnicodeString) {
  return 0;
}

namespace {
// pActivated is shared by every box shown through one object and is set once a button has focus,
// so later activations return at once. Nothing changes when Sender is not a component or no
// control of that name exists.
void FocusDefaultButton(TObject* Sender, const char* name, bool& activated) {
  if (Sender == nullptr || activated) return;
  auto* form = dynamic_cast<TComponent*>(Sender);
  if (form == nullptr) return;
  if (auto* button = dynamic_cast<TControl*>(form->FindComponent(name))) {
    button->SetFocus();
    activated = true;
  }
}
}  // namespace

void TMessageDialog::FocusNoButton(TObject* Sender) {
  FocusDefaultButton(Sender, "pBtnNo", pActivated);
}

void TMessageDialog::FocusOkButton(TObject* Sender) {
  FocusDefaultButton(Sender, "pBtnOk", pActivated);
}
