#pragma once

#include <memory>

#include "winapi/WinTypes.h"

// The process's handle table: files, processes and listings each get a handle value that refers to
// them until it is closed.

class HandleObject {
 public:
  virtual ~HandleObject() = default;
  // Called once, by CloseHandle; FALSE with the last error set when closing failed (the handle is gone
  // all the same).
  virtual BOOL Close() { return TRUE; }
};

HANDLE AddHandle(std::shared_ptr<HandleObject> object);
// The object of an open handle, or null.
std::shared_ptr<HandleObject> HandleObjectOf(HANDLE handle);
// Takes the object out of the table; null when the handle is not open.
std::shared_ptr<HandleObject> RemoveHandle(HANDLE handle);

void SetLastErrorInvalidHandle();

// The object of an open handle as the kind a function needs, or null (the last error then says
// ERROR_INVALID_HANDLE).
template <typename T>
std::shared_ptr<T> HandleAs(HANDLE handle) {
  std::shared_ptr<T> object = std::dynamic_pointer_cast<T>(HandleObjectOf(handle));
  if (!object) SetLastErrorInvalidHandle();
  return object;
}

// Closes a file or process handle; FALSE with ERROR_INVALID_HANDLE for any other value or a handle
// closed before.
BOOL CloseHandle(HANDLE hObject);
