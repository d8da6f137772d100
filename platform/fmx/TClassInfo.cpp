/*
 * Keeps the global registry of class information, keyed by upper-cased name and by C++ type.
 * Per-class lookups walk the parent chain, so derived members hide base members of the same name.
 * Find and Of call RegisterFmxClasses before searching, so lookups see the framework classes even
 * if nothing registered them yet.
 */
#include "fmx/TClassInfo.h"

#include <map>
#include <unordered_map>

#include "fmx/TObject.h"
#include "fmx/private/FmxClassList.h"
#include "system/Exception.h"
#include "system/SysUtils.h"

namespace {

struct Registry {
  // byName owns each TClassInfo; byType holds raw pointers into the same objects.
  std::map<std::u16string, std::unique_ptr<TClassInfo>> byName;
  std::unordered_map<std::type_index, TClassInfo*> byType;
};

Registry& TheRegistry() {
  // A function-local static is built on first use, so registrations made during static
  // initialisation never see an unconstructed registry.
  static Registry registry;
  return registry;
}

// Class, property and method names are identifiers, compared as the framework compares them.
bool SameName(const UnicodeString& a, const UnicodeString& b) {
  return SameText(a, b);
}

}  // namespace

TClassInfo::TClassInfo(const UnicodeString& name, const TClassInfo* parent) : name_(name), parent_(parent) {}

bool TClassInfo::InheritsFrom(const TClassInfo* other) const {
  // The chain starts at this class, so every class inherits from itself.
  for (const TClassInfo* c = this; c; c = c->parent_)
    if (c == other) return true;
  return false;
}

TComponent* TClassInfo::CreateInstance(TComponent* owner) const {
  if (!factory_) throw EInvalidOperation(UnicodeString("Cannot create an instance of ") + name_);
  return factory_(owner);
}

const TPropInfo* TClassInfo::FindProperty(const UnicodeString& name) const {
  // The derived class is searched first, so its property hides a base property with the same name.
  for (const TClassInfo* c = this; c; c = c->parent_)
    for (auto& p : c->props_)
      if (SameName(p->Name, name)) return p.get();
  return nullptr;
}

std::vector<const TPropInfo*> TClassInfo::Properties() const {
  // Base order is kept and overrides replace in place: base [Left, Top] and derived [Top, Color]
  // give [Left, derived Top, Color].
  std::vector<const TPropInfo*> result = parent_ ? parent_->Properties() : std::vector<const TPropInfo*>{};
  for (auto& p : props_) {
    bool overridden = false;
    for (auto& existing : result) {
      if (SameName(existing->Name, p->Name)) {
        existing = p.get();
        overridden = true;
      }
    }
    if (!overridden) result.push_back(p.get());
  }
  return result;
}

const TMethodInfo* TClassInfo::FindMethod(const UnicodeString& name) const {
  for (const TClassInfo* c = this; c; c = c->parent_)
    for (auto& m : c->methods_)
      if (SameName(m.Name, name)) return &m;
  return nullptr;
}

std::vector<const TFieldInfo*> TClassInfo::Fields() const {
  std::vector<const TFieldInfo*> result = parent_ ? parent_->Fields() : std::vector<const TFieldInfo*>{};
  // Fields are appended base first with no override check, so a name declared twice appears twice.
  for (auto& f : fields_) result.push_back(&f);
  return result;
}

TPropInfo& TClassInfo::AddProperty(TPropInfo prop) {
  // Each TPropInfo lives on the heap, so the returned reference and pointers from Properties stay
  // valid when the vector grows.
  props_.push_back(std::make_unique<TPropInfo>(std::move(prop)));
  return *props_.back();
}

void TClassInfo::AddMethod(TMethodInfo method) {
  methods_.push_back(std::move(method));
}

void TClassInfo::AddField(TFieldInfo field) {
  fields_.push_back(std::move(field));
}

TClassInfo& TClassInfo::Register(std::type_index type, const UnicodeString& name, const TClassInfo* parent) {
  Registry& r = TheRegistry();
  // Names are keyed upper-cased, so TButton and TBUTTON are the same class.
  std::u16string key = UpperCase(name).ToU16();
  auto it = r.byName.find(key);
  // A repeated name is accepted only when the same C++ type already maps to that entry; it then
  // returns the existing info unchanged. A different type under a taken name raises.
  if (it != r.byName.end()) {
    if (r.byType.count(type) == 0 || r.byType[type] != it->second.get())
      throw EInvalidOperation(UnicodeString("Class ") + name + " is registered twice");
    return *it->second;
  }
  auto info = std::make_unique<TClassInfo>(name, parent);
  TClassInfo* raw = info.get();
  r.byName.emplace(key, std::move(info));
  r.byType[type] = raw;
  return *raw;
}

const TClassInfo* TClassInfo::Find(const UnicodeString& name) {
  RegisterFmxClasses();
  Registry& r = TheRegistry();
  auto it = r.byName.find(UpperCase(name).ToU16());
  return it == r.byName.end() ? nullptr : it->second.get();
}

const TClassInfo* TClassInfo::Of(const TObject* object) {
  if (!object) return nullptr;
  RegisterFmxClasses();
  Registry& r = TheRegistry();
  // The lookup uses the object's dynamic type, so an unregistered subclass returns null rather
  // than its base's info.
  auto it = r.byType.find(std::type_index(typeid(*object)));
  return it == r.byType.end() ? nullptr : it->second;
}
