/*
 * Builds the published-member table for class T. RegisterFmxClass creates or fetches T's
 * TClassInfo, linked to its base class's info. Each builder call then adds a TPropInfo, method or
 * field whose lambdas capture member pointers and cast the object back to T. Form files are read
 * through the Set, SetEvent and Field lambdas and written through Get and EventName. Bad values
 * raise EReadError naming the property.
 */
#pragma once

#include <concepts>
#include <typeinfo>
#include <utility>
#include <vector>

#include "fmx/TClassInfo.h"
#include "system/Exception.h"

class TComponent;

// Fills a TClassInfo with the published members of class T. Used by each class's StaticClassInfo().
template <class T>
class TClassBuilder {
 public:
  explicit TClassBuilder(TClassInfo& info) : info_(info) {
    // Only classes that can be built from an owner pointer and are not abstract get a factory; for
    // any other class, CreateInstance raises.
    if constexpr (std::is_constructible_v<T, TComponent*> && !std::is_abstract_v<T>) {
      info_.SetFactory([](TComponent* owner) -> TComponent* { return new T(owner); });
    }
  }

  TClassInfo& Info() { return info_; }

  template <class G, class S>
  TPropInfo& Float(const char* name, G get, S set, std::optional<double> def = std::nullopt) {
    TPropInfo p;
    p.Name = name;
    // The getter's result is widened to double, whatever numeric type it returns.
    p.Get = [get](TPersistent* o) { return TFormValue::Number(static_cast<double>((Self(o)->*get)())); };
    p.Set = [set, name](TPersistent* o, const TFormValue& v) {
      // Both integer and float tokens are accepted, so a value written as 5 sets 5.0f.
      Require(v, name, v.Kind == TFormValue::TKind::Integer || v.Kind == TFormValue::TKind::Float);
      (Self(o)->*set)(static_cast<float>(v.AsNumber()));
    };
    if (def) p.Default = TFormValue::Number(*def);
    return info_.AddProperty(std::move(p));
  }

  template <class G, class S>
  TPropInfo& Int(const char* name, G get, S set, std::optional<int64_t> def = std::nullopt) {
    TPropInfo p;
    p.Name = name;
    p.Get = [get](TPersistent* o) { return TFormValue::Integer(static_cast<int64_t>((Self(o)->*get)())); };
    p.Set = [set, name](TPersistent* o, const TFormValue& v) {
      // Float tokens are refused here: writing 5.5 to an Int property raises EReadError.
      Require(v, name, v.Kind == TFormValue::TKind::Integer);
      (Self(o)->*set)(static_cast<int>(v.Int));
    };
    if (def) p.Default = TFormValue::Integer(*def);
    return info_.AddProperty(std::move(p));
  }

  template <class G, class S>
  TPropInfo& Bool(const char* name, G get, S set, std::optional<bool> def = std::nullopt) {
    TPropInfo p;
    p.Name = name;
    p.Get = [get](TPersistent* o) { return TFormValue::Boolean((Self(o)->*get)()); };
    p.Set = [set, name](TPersistent* o, const TFormValue& v) {
      // Booleans are identifiers compared without case: True or true sets true, while 1 or a
      // string raises EReadError.
      bool isTrue = v.Kind == TFormValue::TKind::Ident && v.Text.UpperCase() == "TRUE";
      bool isFalse = v.Kind == TFormValue::TKind::Ident && v.Text.UpperCase() == "FALSE";
      Require(v, name, isTrue || isFalse);
      (Self(o)->*set)(isTrue);
    };
    if (def) p.Default = TFormValue::Boolean(*def);
    return info_.AddProperty(std::move(p));
  }

  template <class G, class S>
  TPropInfo& String(const char* name, G get, S set) {
    TPropInfo p;
    p.Name = name;
    p.Get = [get](TPersistent* o) { return TFormValue::String((Self(o)->*get)()); };
    p.Set = [set, name](TPersistent* o, const TFormValue& v) {
      Require(v, name, v.Kind == TFormValue::TKind::String);
      (Self(o)->*set)(v.Text);
    };
    return info_.AddProperty(std::move(p));
  }

  // An enumeration written as one of the given identifiers.
  template <class E, class G, class S>
  TPropInfo& Enum(const char* name, G get, S set, std::vector<std::pair<E, const char*>> names,
                  std::optional<std::type_identity_t<E>> def = std::nullopt) {
    TPropInfo p;
    p.Name = name;
    p.Get = [get, names](TPersistent* o) {
      E value = (Self(o)->*get)();
      for (auto& [e, n] : names)
        if (e == value) return TFormValue::Ident(n);
      // A value with no entry in names is written as its integer, which this setter then rejects
      // when it is read back.
      return TFormValue::Integer(static_cast<int64_t>(value));
    };
    p.Set = [set, names, name](TPersistent* o, const TFormValue& v) {
      if (v.Kind == TFormValue::TKind::Ident) {
        for (auto& [e, n] : names) {
          // Identifiers match without regard to case. An unknown identifier, or a token that is
          // not an identifier, falls through to the raise below.
          if (UnicodeString(n).UpperCase() == v.Text.UpperCase()) {
            (Self(o)->*set)(e);
            return;
          }
        }
      }
      Require(v, name, false);
    };
    // The default is stored as its identifier; a default missing from names leaves the property
    // with no declared default.
    if (def) {
      for (auto& [e, n] : names)
        if (e == *def) p.Default = TFormValue::Ident(n);
    }
    return info_.AddProperty(std::move(p));
  }

  // A property holding a persistent object whose properties are written as Name.Sub.
  template <class G>
  TPropInfo& Object(const char* name, G get) {
    TPropInfo p;
    p.Name = name;
    p.Object = [get](TPersistent* o) -> TPersistent* { return (Self(o)->*get)(); };
    return info_.AddProperty(std::move(p));
  }

  // A reference to another component of the same form, written by its name.
  template <class C, class G, class S>
  TPropInfo& Reference(const char* name, G get, S set) {
    TPropInfo p;
    p.Name = name;
    p.Get = [get](TPersistent* o) {
      C* c = (Self(o)->*get)();
      // A null reference writes an empty identifier, which equals the default set below, so an
      // unset reference is left out of the file.
      return c ? TFormValue::Ident(c->Name()) : TFormValue::Ident("");
    };
    p.Default = TFormValue::Ident("");
    p.IsReference = true;
    p.Set = [set, name](TPersistent* o, const TFormValue& v) {
      Require(v, name, v.Kind == TFormValue::TKind::Ident);
      (Self(o)->*set)(ResolveReference<C>(o, v.Text, name));
    };
    return info_.AddProperty(std::move(p));
  }

  // An event (a TClosure member) bound to a published method of the form by name.
  template <class... Args>
  TPropInfo& Event(const char* name, TClosure<Args...> T::*member) {
    TPropInfo p;
    p.Name = name;
    p.SetEvent = [member, name](TPersistent* o, TObject*, const UnicodeString& method,
                                const std::any& handler) {
      // The pointer form of any_cast returns null on a type mismatch, so a method of another
      // signature raises EReadError instead of binding.
      auto* closure = std::any_cast<TClosure<Args...>>(&handler);
      if (!closure) throw EReadError(UnicodeString("Method ") + method + " does not match the event " + name);
      // The method name is kept on the closure so EventName can write the binding back out.
      Self(o)->*member = *closure;
      (Self(o)->*member).MethodName = method;
    };
    p.EventName = [member](TPersistent* o) { return (Self(o)->*member).MethodName; };
    return info_.AddProperty(std::move(p));
  }

  // A published method of a form class.
  template <class... Args>
  void Method(const char* name, void (T::*method)(Args...)) {
    info_.AddMethod(TMethodInfo{name, [method](TObject* instance) -> std::any {
                                  // The instance is cast to T; the returned std::any holds a
                                  // closure of exactly Args..., which is what SetEvent's any_cast
                                  // needs.
                                  return TClosure<Args...>(dynamic_cast<T*>(instance), method);
                                }});
  }

  // A published field of a form class.
  template <class C>
  void Field(const char* name, C* T::*field) {
    info_.AddField(TFieldInfo{name, [field](TObject* instance, TComponent* component) {
                                C* typed = dynamic_cast<C*>(component);
                                // A component of another class leaves the field unchanged and
                                // reports false to the reader.
                                if (!typed) return false;
                                dynamic_cast<T*>(instance)->*field = typed;
                                return true;
                              }});
  }

 private:
  static T* Self(TPersistent* o) { return static_cast<T*>(o); }
  static void Require(const TFormValue&, const char* name, bool ok) {
    if (!ok) throw EReadError(UnicodeString("Invalid property value for ") + name);
  }
  template <class C>
  static C* ResolveReference(TPersistent* o, const UnicodeString& target, const char* name);

  TClassInfo& info_;
};

// Registers class T, derived from Base, under name.
template <class T, class Base>
TClassBuilder<T> RegisterFmxClass(const char* name) {
  // The base's StaticClassInfo runs first, so base classes are registered before their derived
  // classes and become their parent.
  return TClassBuilder<T>(TClassInfo::Register(typeid(T), name, &Base::StaticClassInfo()));
}

#include "fmx/TComponent.h"
#include "fmx/TFormReader.h"

template <class T>
template <class C>
C* TClassBuilder<T>::ResolveReference(TPersistent* o, const UnicodeString& target, const char* name) {
  // An empty name clears the reference instead of searching.
  if (target.IsEmpty()) return nullptr;
  TComponent* self = dynamic_cast<TComponent*>(static_cast<TObject*>(Self(o)));
  // Components are looked up under the form being read. Outside reading, the owner is used, or the
  // component itself when it has no owner.
  TComponent* root = TFormReader::ReadingRoot();
  if (!root && self) root = self->Owner() ? self->Owner() : self;
  TComponent* found = root ? root->FindComponent(target) : nullptr;
  // The root can name itself: a reference to Form1 from a component owned by Form1 resolves to the
  // form, compared without case.
  if (!found && root && root->Name().UpperCase() == target.UpperCase()) found = root;
  C* typed = dynamic_cast<C*>(found);
  // A missing name or a component of the wrong class both raise EReadError.
  if (!typed) throw EReadError(UnicodeString("Invalid reference ") + target + " for " + name);
  return typed;
}
