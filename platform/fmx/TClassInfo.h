#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

#include "fmx/TClosure.h"
#include "fmx/TFormValue.h"
#include "system/UnicodeString.h"

class TObject;
class TPersistent;
class TComponent;

// A published property: read and written by the form files through these functions.
struct TPropInfo {
  UnicodeString Name;
  // A plain value property.
  std::function<TFormValue(TPersistent*)> Get;
  std::function<void(TPersistent*, const TFormValue&)> Set;
  // A property holding an object whose own properties are written as Name.Sub (Margins, TextSettings).
  std::function<TPersistent*(TPersistent*)> Object;
  // An event: bound by the name of a published method of the form.
  std::function<void(TPersistent*, TObject* root, const UnicodeString& method, const std::any& handler)>
      SetEvent;
  std::function<UnicodeString(TPersistent*)> EventName;
  // The declared default; a writer leaves out a value equal to it. Without one, a number 0, an empty
  // text, set or list is left out, and an identifier is always written.
  std::optional<TFormValue> Default;
  bool Stored = true;
  // When set, decides in place of Default whether the value is written (a default that depends on the
  // object: a button centres its text, a label wraps it).
  std::function<bool(TPersistent*)> IsStored;
  // Names another component of the form; the reader sets it once every component exists.
  bool IsReference = false;
};

// A published method of a form class, ready to be bound to an event of a given signature.
struct TMethodInfo {
  UnicodeString Name;
  // Returns a TClosure of the method's signature bound to the instance (in a std::any).
  std::function<std::any(TObject* instance)> Bind;
};

// A published field of a form class: a pointer that the reader sets to the component of that name.
struct TFieldInfo {
  UnicodeString Name;
  // False when the component is not of the field's class.
  std::function<bool(TObject* instance, TComponent* component)> Assign;
};

// The run-time type information of one registered class: its name, base, factory and published members.
class TClassInfo {
 public:
  TClassInfo(const UnicodeString& name, const TClassInfo* parent);

  const UnicodeString& Name() const { return name_; }
  const TClassInfo* Parent() const { return parent_; }
  bool InheritsFrom(const TClassInfo* other) const;

  // Creates an instance with the given owner; raises EInvalidOperation for a class without a factory.
  TComponent* CreateInstance(TComponent* owner) const;
  bool CanCreate() const { return static_cast<bool>(factory_); }

  const TPropInfo* FindProperty(const UnicodeString& name) const;
  // Every property, the base class's first.
  std::vector<const TPropInfo*> Properties() const;
  const TMethodInfo* FindMethod(const UnicodeString& name) const;
  std::vector<const TFieldInfo*> Fields() const;

  void SetFactory(std::function<TComponent*(TComponent*)> factory) { factory_ = std::move(factory); }
  TPropInfo& AddProperty(TPropInfo prop);
  void AddMethod(TMethodInfo method);
  void AddField(TFieldInfo field);

  // Registry. A class is registered once under its name and its C++ type.
  static TClassInfo& Register(std::type_index type, const UnicodeString& name, const TClassInfo* parent);
  static const TClassInfo* Find(const UnicodeString& name);
  static const TClassInfo* Of(const TObject* object);

 private:
  UnicodeString name_;
  const TClassInfo* parent_;
  std::function<TComponent*(TComponent*)> factory_;
  std::vector<std::unique_ptr<TPropInfo>> props_;
  std::vector<TMethodInfo> methods_;
  std::vector<TFieldInfo> fields_;
};
