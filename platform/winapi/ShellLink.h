#pragma once

#include <cstdint>

#include "winapi/WinTypes.h"

// COM as the shell link needs it: a per-thread apartment count, the link class and its two interfaces.

using ULONG = std::uint32_t;

struct GUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
bool operator==(const GUID& a, const GUID& b);

extern const CLSID CLSID_ShellLink;
extern const IID IID_IUnknown;
extern const IID IID_IPersist;
extern const IID IID_IPersistFile;
extern const IID IID_IShellLinkW;

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT RPC_E_CHANGED_MODE = static_cast<HRESULT>(0x80010106u);

constexpr DWORD COINIT_MULTITHREADED = 0x0;
constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;

// S_OK the first time on a thread, S_FALSE when the thread is already initialised in the same apartment
// model; each successful call needs one CoUninitialize. A thread already in the other model gets
// RPC_E_CHANGED_MODE, which is a failure and needs no CoUninitialize.
HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit);
// The single-threaded apartment, as CoInitializeEx(reserved, COINIT_APARTMENTTHREADED).
HRESULT CoInitialize(LPVOID reserved);
void CoUninitialize();
// CO_E_NOTINITIALIZED on a thread without CoInitialize; REGDB_E_CLASSNOTREG for a class other than
// CLSID_ShellLink; E_NOINTERFACE (with *object null) for an interface the class does not have.
HRESULT CoCreateInstance(REFCLSID clsid, class IUnknown* outer, DWORD context, REFIID iid, LPVOID* object);

class IUnknown {
 public:
  virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  // The object frees itself when the count reaches zero.
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};

class IPersist : public IUnknown {
 public:
  virtual HRESULT GetClassID(CLSID* clsid) = 0;

 protected:
  ~IPersist() = default;
};

class IPersistFile : public IPersist {
 public:
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT Load(LPCWSTR fileName, DWORD mode) = 0;
  // Writes the link file whole or not at all; with remember TRUE it becomes the object's current file.
  virtual HRESULT Save(LPCWSTR fileName, BOOL remember) = 0;
  virtual HRESULT SaveCompleted(LPCWSTR fileName) = 0;
  virtual HRESULT GetCurFile(LPWSTR* fileName) = 0;

 protected:
  ~IPersistFile() = default;
};

struct WIN32_FIND_DATAW;

// The getters copy at most size-1 characters and a terminator; a longer value is cut short, as Windows does.
class IShellLinkW : public IUnknown {
 public:
  virtual HRESULT GetPath(LPWSTR file, int size, WIN32_FIND_DATAW* findData, DWORD flags) = 0;
  virtual HRESULT GetDescription(LPWSTR name, int size) = 0;
  virtual HRESULT SetDescription(LPCWSTR name) = 0;
  virtual HRESULT GetWorkingDirectory(LPWSTR dir, int size) = 0;
  virtual HRESULT SetWorkingDirectory(LPCWSTR dir) = 0;
  virtual HRESULT GetArguments(LPWSTR args, int size) = 0;
  virtual HRESULT SetArguments(LPCWSTR args) = 0;
  virtual HRESULT GetHotkey(WORD* hotkey) = 0;
  virtual HRESULT SetHotkey(WORD hotkey) = 0;
  virtual HRESULT GetShowCmd(int* showCmd) = 0;
  virtual HRESULT SetShowCmd(int showCmd) = 0;
  virtual HRESULT GetIconLocation(LPWSTR iconPath, int size, int* iconIndex) = 0;
  virtual HRESULT SetIconLocation(LPCWSTR iconPath, int iconIndex) = 0;
  virtual HRESULT SetPath(LPCWSTR file) = 0;

 protected:
  ~IShellLinkW() = default;
};
