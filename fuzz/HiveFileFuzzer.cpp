// Hive files as the registry stand-in reads them: any bytes either parse or raise ERegistryException,
// and a hive that parsed is written back in a form that reads back as the same keys and values.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Exception.h"
#include "FuzzSupport.h"
#include "RegistryHive.h"

namespace {

void ExpectSame(const RegistryHive& read, const RegistryHive& reread) {
  if (read.Keys().size() != reread.Keys().size()) Finding("the rewritten hive has another number of keys");
  for (const RegistryHive::Key& key : read.Keys()) {
    const RegistryHive::Key* again = reread.FindKey(key.path);
    if (again == nullptr) Finding("a key is lost in the rewrite: " + key.path.ToUtf8());
    if (again->path != key.path) Finding("a key changes its spelling in the rewrite: " + key.path.ToUtf8());
    if (again->values.size() != key.values.size()) Finding("a key has other values after the rewrite");
    for (const RegistryHive::Value& value : key.values) {
      const RegistryHive::Value* v = RegistryHive::FindValue(*again, value.name);
      if (v == nullptr || v->name != value.name || v->isString != value.isString || v->data != value.data)
        Finding("a value changes in the rewrite: " + value.name.ToUtf8());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  RegistryHive hive;
  try {
    hive = RegistryHive::Parse(bytes, "HKEY_CURRENT_USER", "fuzz.reg");
  } catch (const ERegistryException&) {
    return 0;
  }
  std::string written = hive.Serialize();
  RegistryHive reread;
  try {
    reread = RegistryHive::Parse(written, "HKEY_CURRENT_USER", "fuzz.reg");
  } catch (const ERegistryException& e) {
    Finding("a written hive does not read back: " + e.Message.ToUtf8());
  }
  ExpectSame(hive, reread);
  if (reread.Serialize() != written) Finding("writing a hive twice gives two forms");
  return 0;
}
