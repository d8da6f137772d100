#pragma once

#include <QDialog>
#include <filesystem>

#include "system/UnicodeString.h"

class QFileSystemModel;
class QLineEdit;
class QListWidget;
class QTreeView;

// The folder picker behind SelectDirectory, in the terms of the machine the program sees: the side bar
// offers its drives (C: for the machine's drive_c, Z: for the host's root), the tree shows the folders of
// the chosen drive, and the folder line shows and takes Windows paths. Return takes the folder in the
// line, Escape cancels.
class TFolderDialog : public QDialog {
 public:
  // Opens at start (a Windows path), or at the nearest folder above it that exists, else at C:\.
  TFolderDialog(const UnicodeString& caption, const UnicodeString& start);

  // The chosen folder in its Windows form, once the dialog was accepted.
  const UnicodeString& Folder() const { return folder_; }

  QListWidget* Drives() const { return drives_; }
  QTreeView* Tree() const { return tree_; }
  QLineEdit* FolderLine() const { return line_; }

  // Takes the folder in the line when it names one that exists; otherwise the dialog stays open.
  void accept() override;

 private:
  // Shows the drive holding host and selects host in the tree.
  void ShowFolder(const std::filesystem::path& host);

  QFileSystemModel* model_;
  QListWidget* drives_;
  QTreeView* tree_;
  QLineEdit* line_;
  UnicodeString folder_;
};
