/*
 * Maps handle values to shared HandleObjects in a single mutex-guarded table. AddHandle hands out
 * values from 0x100 in steps of 4, and a value is never handed out twice while the counter runs.
 * CloseHandle takes the object out under the lock and then calls its Close.
 */
#include "winapi/HandleApi.h"

#include <map>
#include <mutex>

#include "winapi/WinError.h"

namespace {

struct Table {
  std::mutex mutex;
  // Only grows, so the value of a closed handle is not handed out again.
  std::uintptr_t next = 0x100;
  std::map<HANDLE, std::shared_ptr<HandleObject>> open;
};

Table& TheTable() {
  static Table* table = new Table();  // lives past static destruction: handles may close at exit
  return *table;
}

}  // namespace

HANDLE AddHandle(std::shared_ptr<HandleObject> object) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  const auto handle = reinterpret_cast<HANDLE>(table.next);
  table.next += 4;
  table.open.emplace(handle, std::move(object));
  return handle;
}

std::shared_ptr<HandleObject> HandleObjectOf(HANDLE handle) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  const auto found = table.open.find(handle);
  return found == table.open.end() ? nullptr : found->second;
}

std::shared_ptr<HandleObject> RemoveHandle(HANDLE handle) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  const auto found = table.open.find(handle);
  if (found == table.open.end()) return nullptr;
  std::shared_ptr<HandleObject> object = std::move(found->second);
  table.open.erase(found);
  return object;
}

void SetLastErrorInvalidHandle() {
  SetLastError(ERROR_INVALID_HANDLE);
}

BOOL CloseHandle(HANDLE hObject) {
  const std::shared_ptr<HandleObject> object = RemoveHandle(hObject);
  if (!object) return FailWith(ERROR_INVALID_HANDLE);
  // Close runs after the lock is released, so it may itself add or remove handles.
  return object->Close();
}
