#pragma once

// The display's resource database (the RESOURCE_MANAGER property that xrdb sets) is the display's to
// serve, and any of its clients may set it. Xlib reads it when a library first asks for a resource, and
// follows its #include lines to files; the cursor library takes its theme from it. A process with root's
// rights that a user asked for must open nothing that user names: it reads no resource of the display
// and answers every question from an empty database instead. Right after the display was opened, before
// any cursor is made.
void IgnoreDisplayResources();
