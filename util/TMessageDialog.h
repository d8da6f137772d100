#pragma once

#include "system/UnicodeString.h"

class TObject;
class TCustomImageList;

// Modal message and question boxes built at run time from the pack's controls. Each operation builds,
// shows and frees one box; callers create the object with new for one operation and delete it.
class TMessageDialog {
 public:
  TMessageDialog() = default;
  ~TMessageDialog() = default;

  // 0 for Yes, 1 otherwise.
  int AskYesNo(UnicodeString Title, UnicodeString Text);
  // 1 for Yes, 0 otherwise.
  int AskNoYes(UnicodeString Title, UnicodeString Text);
  // 1 when closed with "&Ok", 0 otherwise.
  int ShowOk(UnicodeString Title, UnicodeString Text);
  int ShowOkCentered(UnicodeString Title, UnicodeString Text);
  // 0 for Yes, 1 otherwise. Without an image list the question is asked without a picture.
  int AskYesNoWithImage(UnicodeString Title, UnicodeString Text, TCustomImageList* ImageList, int ImageIndex);

  int ConfirmUninstall(UnicodeString ProductName, TCustomImageList* ImageList, int ImageIndex);
  int ShowError(UnicodeString Title, UnicodeString Text);
  int ShowFileNotExists(UnicodeString Title, UnicodeString Path);
  int ShowDirectoryNotExists(UnicodeString Title, UnicodeString Path);
  int ShowDirectoryNotCreated(UnicodeString Title, UnicodeString Path);
  int ShowOpenDirectoryError(UnicodeString Title, UnicodeString Path);
  int ShowShellExecuteError(UnicodeString Title, UnicodeString Verb, UnicodeString File);
  // Takes a message and deliberately shows nothing; returns 0.
  int DiscardMessage(UnicodeString Text);

  // Activation handlers: the first activation of a box shown through this object focuses its default
  // button; later activations leave the focus where the user put it.
  void FocusNoButton(TObject* Sender);
  void FocusOkButton(TObject* Sender);

 private:
  bool pActivated = false;
};
