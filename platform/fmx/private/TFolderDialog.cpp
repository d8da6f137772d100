/*
 * Builds a folder picker that works on host paths inside and shows Windows paths outside. Each
 * side-bar item keeps its drive's host folder under kHostPathRole. The tree browses a
 * QFileSystemModel rooted at the chosen drive, and the folder line follows the tree's current
 * folder. ShowFolder picks the drive, roots the tree and selects the folder. accept maps the line
 * back to a host path and closes only on an existing folder.
 */
#include "fmx/private/TFolderDialog.h"

#include <QDialogButtonBox>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeView>

#include "fmx/private/FmxPrivate.h"
#include "winapi/DriveMap.h"
#include "winapi/FileApi.h"

namespace fs = std::filesystem;

namespace {

constexpr int kHostPathRole = Qt::UserRole;

QString HostText(const fs::path& path) {
  return QString::fromStdString(path.string());
}

bool IsFolder(const fs::path& path) {
  const DWORD attributes = GetFileAttributesW(WindowsPathOf(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The host folder of a Windows path, or of the nearest folder above it that exists.
std::optional<fs::path> ExistingFolderAtOrAbove(const UnicodeString& windowsPath) {
  std::optional<fs::path> host = windowsPath.IsEmpty() ? std::nullopt : HostPathOf(windowsPath);
  if (!host) return std::nullopt;
  for (fs::path p = host->lexically_normal(); !p.empty(); p = p.parent_path()) {
    if (IsFolder(p)) return p;
    // A root is its own parent, so the walk stops there rather than repeating it forever.
    if (p == p.root_path()) break;
  }
  return std::nullopt;
}

}  // namespace

TFolderDialog::TFolderDialog(const UnicodeString& caption, const UnicodeString& start)
    : model_(new QFileSystemModel(this)),
      drives_(new QListWidget(this)),
      tree_(new QTreeView(this)),
      line_(new QLineEdit(this)) {
  setWindowTitle(ToQString(caption));
  resize(520, 400);

  const QIcon drive = QFileIconProvider().icon(QFileIconProvider::Drive);
  // A letter that maps to no host folder gets no item, so the list may hold one drive or none.
  for (const char* letter : {"C:", "Z:"}) {
    const std::optional<fs::path> host = HostPathOf(UnicodeString(letter) + "\\");
    if (!host) continue;
    auto* item = new QListWidgetItem(drive, letter, drives_);
    item->setData(kHostPathRole, HostText(*host));
  }
  drives_->setFixedWidth(90);

  // Only folders are listed, without . and ..; the model watches from the host root, and
  // ShowFolder narrows the tree to one drive.
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  model_->setRootPath("/");
  tree_->setModel(model_);
  tree_->setHeaderHidden(true);
  for (int column = 1; column < model_->columnCount(); ++column) tree_->hideColumn(column);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* label = new QLabel("&Folder:", this);
  label->setBuddy(line_);
  auto* grid = new QGridLayout(this);
  grid->addWidget(drives_, 0, 0);
  grid->addWidget(tree_, 0, 1, 1, 2);
  grid->addWidget(label, 1, 0);
  grid->addWidget(line_, 1, 1, 1, 2);
  grid->addWidget(buttons, 2, 0, 1, 3);

  connect(buttons, &QDialogButtonBox::accepted, this, &TFolderDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TFolderDialog::reject);
  connect(drives_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    ShowFolder(fs::path(item->data(kHostPathRole).toString().toStdString()));
  });
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& index) {
            if (index.isValid())
              line_->setText(ToQString(WindowsPathOf(fs::path(model_->filePath(index).toStdString()))));
          });

  const std::optional<fs::path> first = ExistingFolderAtOrAbove(start);
  // Falls back to the first drive item, which is C: when it is mapped, and then to the host root.
  ShowFolder(first ? *first
                   : fs::path(drives_->count() > 0
                                  ? drives_->item(0)->data(kHostPathRole).toString().toStdString()
                                  : "/"));
  tree_->setFocus();
}

void TFolderDialog::ShowFolder(const fs::path& host) {
  // The drive is the longest drive path that holds the folder: drive_c lies below the host root.
  int best = -1;
  size_t bestLength = 0;
  for (int i = 0; i < drives_->count(); ++i) {
    const std::string drive = drives_->item(i)->data(kHostPathRole).toString().toStdString();
    const std::string folder = host.string();
    // The added slash keeps a drive at /x/drive_c from holding /x/drive_cx, and the root / already
    // ends in one. For /x/drive_c/Users both Z: (/, length 1) and C: (length 10) hold it, and C:
    // wins.
    const bool inside = folder == drive || folder.rfind(drive.back() == '/' ? drive : drive + "/", 0) == 0;
    if (inside && (best < 0 || drive.size() > bestLength)) {
      best = i;
      bestLength = drive.size();
    }
  }
  // A folder under no listed drive leaves the dialog as it was.
  if (best < 0) return;
  drives_->setCurrentRow(best);
  tree_->setRootIndex(model_->index(drives_->item(best)->data(kHostPathRole).toString()));
  const QModelIndex index = model_->index(HostText(host));
  // Expands the folder's ancestors up to the drive so the selected folder can be seen.
  for (QModelIndex p = index.parent(); p.isValid() && p != tree_->rootIndex(); p = p.parent())
    tree_->expand(p);
  tree_->setCurrentIndex(index);
  tree_->scrollTo(index);
  line_->setText(ToQString(WindowsPathOf(host)));
}

void TFolderDialog::accept() {
  const std::optional<fs::path> host = HostPathOf(FromQString(line_->text().trimmed()));
  // A line that maps nowhere or names no folder is selected for retyping, and the dialog stays
  // open.
  if (!host || !IsFolder(*host)) {
    line_->selectAll();
    line_->setFocus();
    return;
  }
  fs::path folder = host->lexically_normal();
  // lexically_normal keeps a trailing separator, so /x/drive_c/Users/ has no file name;
  // parent_path drops the separator, giving /x/drive_c/Users. A root is kept as it is.
  if (!folder.has_filename() && folder != folder.root_path()) folder = folder.parent_path();
  folder_ = WindowsPathOf(folder);
  QDialog::accept();
}
