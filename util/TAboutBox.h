#pragma once

#include "system/UnicodeString.h"

class TAuthorInfo;
class TComponent;
class TCustomImageList;
class TForm;
class TObject;

// The "About me" form, built at run time: picture, title, version, author and two link rows that open a
// new mail to the contact address and the web page. Created with new, shown once, deleted.
class TAboutBox {
 public:
  // The form is owned by AOwner as well; ImageList stays the caller's (without one the picture is empty).
  TAboutBox(TComponent* AOwner, UnicodeString ATitle, UnicodeString AVersion, TCustomImageList* AImageList,
            int AImageIndex);
  ~TAboutBox();
  TAboutBox(const TAboutBox&) = delete;
  TAboutBox& operator=(const TAboutBox&) = delete;

  // The form's modal result: mrOk (1) after "&Close".
  int ShowModal();

  void MailClick(TObject* Sender);
  void WebPageClick(TObject* Sender);

  TAuthorInfo* AuthorInfo;
  TComponent* Owner;
  UnicodeString Title;
  UnicodeString Version;
  TCustomImageList* ImageList;
  int ImageIndex;
  TForm* Form;
};
