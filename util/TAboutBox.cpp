/*
 * Builds the about form entirely in code in the constructor. The form holds a picture from the
 * caller's image list, title and version labels, author data from an owned TAuthorInfo, two
 * underlined link texts whose clicks go to MailClick and WebPageClick, and a close button carrying
 * a modal result. ShowModal runs the form, and the destructor deletes the form and the TAuthorInfo
 * but leaves the image list alone.
 */
#include "util/TAboutBox.h"

#include "fmx/TBitmap.h"
#include "fmx/TCustomImageList.h"
#include "fmx/TForm.h"
#include "pack/tzkbutton_class.h"
#include "pack/tzkimage_class.h"
#include "pack/tzklabel_class.h"
#include "pack/tzktext_class.h"
#include "util/TAuthorInfo.h"

namespace {

// An alpha-first colour value: opaque blue.
constexpr TAlphaColor kLinkColor = 0xFF0000FF;

// Creates a label that sizes itself to its single line of text, parented to and owned by the form.
// Callers may ignore the returned pointer.
TzkLabel* AddLabel(TForm* form, float x, float y, const UnicodeString& text) {
  TzkLabel* label = new TzkLabel(form);
  label->SetParent(form);
  label->Position()->SetX(x);
  label->Position()->SetY(y);
  label->SetAutoSize(true);
  label->TextSettings()->SetWordWrap(false);
  label->SetText(text);
  return label;
}

void SetLinkStyle(TzkText* link) {
  TTextSettings* settings = link->TextSettings();
  settings->SetFontColor(kLinkColor);
  settings->SetHorzAlign(TTextAlign::Leading);
  settings->SetWordWrap(false);
  // Adds underline to whatever style the font already has.
  settings->Font()->SetStyle(settings->Font()->Style() + TFontStyles{TFontStyle::fsUnderline});
}

}  // namespace

TAboutBox::TAboutBox(TComponent* AOwner, UnicodeString ATitle, UnicodeString AVersion,
                     TCustomImageList* AImageList, int AImageIndex)
    : AuthorInfo(new TAuthorInfo(AOwner)),
      Owner(AOwner),
      Title(ATitle),
      Version(AVersion),
      ImageList(AImageList),
      ImageIndex(AImageIndex),
      Form(TForm::CreateNew(AOwner)) {
  Form->SetCaption("About me");
  Form->SetPosition(TFormPosition::ScreenCenter);
  Form->SetTop(0);
  Form->SetLeft(0);
  Form->SetHeight(250);
  Form->SetWidth(400);

  TzkImage* picture = new TzkImage(Form);
  picture->SetParent(Form);
  picture->SetBounds(7, 31, 105, 105);
  // Without an image list the picture stays empty rather than taking the program down.
  if (ImageList != nullptr) {
    // The bitmap is requested at the picture's own 105 by 105 size. A null result leaves the
    // picture empty.
    if (const TBitmap* bitmap = ImageList->Bitmap(TSizeF(picture->Width(), picture->Height()), ImageIndex)) {
      picture->Bitmap()->Assign(bitmap);
    }
  }

  TzkLabel* title = new TzkLabel(Form);
  title->SetAutoSize(false);
  title->SetParent(Form);
  title->Position()->SetX(122);
  title->Position()->SetY(28);
  title->SetWidth(240);
  title->SetText(Title);
  title->TextSettings()->SetWordWrap(true);

  AddLabel(Form, 122, 46, "version " + Version);
  AddLabel(Form, 122, 92, "Programmed by:");
  UnicodeString text;
  // The getters write into text and also return the value, so one scratch string serves every row.
  AddLabel(Form, 220, 92, AuthorInfo->GetAuthorName(text));
  AddLabel(Form, 122, 110, "E-Mail:");

  TzkText* mail = new TzkText(Form);
  mail->SetParent(Form);
  mail->Position()->SetX(220);
  mail->Position()->SetY(110);
  mail->SetWidth(100);
  mail->SetAutoSize(true);
  mail->SetText(AuthorInfo->GetContactEMail(text));
  SetLinkStyle(mail);
  // The handlers are bound to this object, so the TAboutBox must stay alive while the form can be
  // clicked.
  mail->OnClick = TNotifyEvent(this, &TAboutBox::MailClick);

  TzkLabel* webCaption = new TzkLabel(Form);
  webCaption->SetParent(Form);
  webCaption->Position()->SetX(122);
  webCaption->Position()->SetY(128);
  webCaption->SetWidth(62);
  webCaption->SetText("Web Page:");

  TzkText* web = new TzkText(Form);
  web->SetParent(Form);
  web->Position()->SetX(220);
  web->Position()->SetY(128);
  web->SetWidth(138);
  web->SetHeight(19);
  web->SetAutoSize(true);
  web->SetText(AuthorInfo->GetWebPage(text));
  SetLinkStyle(web);
  web->OnClick = TNotifyEvent(this, &TAboutBox::WebPageClick);

  TzkButton* close = new TzkButton(Form);
  close->SetParent(Form);
  close->Position()->SetX(154);
  close->Position()->SetY(175);
  close->SetWidth(75);
  close->SetText("&Close");
  // mrOk makes this button close the modal form, and that value becomes ShowModal's result.
  close->SetModalResult(mrOk);
}

TAboutBox::~TAboutBox() {
  delete Form;
  delete AuthorInfo;
}

int TAboutBox::ShowModal() {
  return Form->ShowModal();
}

void TAboutBox::MailClick(TObject*) {
  AuthorInfo->OpenContactMail();
}

void TAboutBox::WebPageClick(TObject*) {
  AuthorInfo->OpenWebPage();
}
