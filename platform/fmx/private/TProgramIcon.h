#pragma once

#include <QIcon>

// The program's icon, as the windowing system shows it for every window of the program (title bar, task
// bar): the icon resource "ICON_1" of type "RCICON", the program's first icon, with its images up to 64 px.
// An image is read only when a size of it is first asked for, so a platform without window icons never reads
// one. A null icon when the program carries no such resource.
QIcon ProgramIcon();
