/*
 * Reads a form file in two passes. TParser turns the text into a tree of TObjectNode records,
 * checking only syntax and tagging every object and property with its line. TBuilder then walks
 * that tree against the registered classes: it creates each component owned by the root, places it
 * under its container and sets its properties. Event and reference properties wait until every
 * component exists; after that the root's fields are bound and Loaded runs. Any error deletes the
 * components created so far.
 */
#include "fmx/TFormReader.h"

#include <memory>
#include <vector>

#include "fmx/TAction.h"
#include "fmx/TActionList.h"
#include "fmx/TClassInfo.h"
#include "fmx/TComponent.h"
#include "fmx/TFmxObject.h"
#include "fmx/TPersistent.h"
#include "system/Exception.h"
#include "system/SysUtils.h"
#include "system/TStream.h"

namespace {

// Forms nest a handful of levels; a file that nests deeper is broken or hostile, and each level costs
// stack and, in the widgets, work that grows with the depth.
constexpr int kMaxNesting = 256;

// One name = value line. The path may be dotted, as in Font.Size, and line is kept for error
// messages.
struct TPropLine {
  UnicodeString path;
  TFormValue value;
  int line = 0;
};

// An object block: its own properties, which must come before any nested object, then its children
// in file order.
struct TObjectNode {
  UnicodeString name;
  UnicodeString className;
  int line = 0;
  std::vector<TPropLine> props;
  std::vector<std::unique_ptr<TObjectNode>> children;
};

class TParser {
 public:
  // The text is held as UTF-16 and read by index. pos_ is the next unread unit and line_ the
  // 1-based line, which only SkipSpace advances as it passes newlines.
  TParser(const UnicodeString& text, const UnicodeString& source) : text_(text.ToU16()), source_(source) {}

  std::unique_ptr<TObjectNode> ParseRoot() {
    SkipSpace();
    auto root = ParseObject(1);
    SkipSpace();
    if (pos_ < text_.size()) Fail("Unexpected text after the last end");
    return root;
  }

  [[noreturn]] void Fail(const UnicodeString& message) const { Fail(line_, message); }
  [[noreturn]] void Fail(int line, const UnicodeString& message) const {
    throw EReadError(source_ + "(" + UnicodeString(std::to_string(line)) + "): " + message);
  }

 private:
  static bool IsIdentStart(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
  }
  // Including the dot makes a dotted property path one identifier; only ASCII letters, digits and
  // underscores are accepted.
  static bool IsIdentChar(char16_t c) { return IsIdentStart(c) || (c >= u'0' && c <= u'9') || c == u'.'; }
  static bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

  void SkipSpace() {
    while (pos_ < text_.size()) {
      char16_t c = text_[pos_];
      if (c == u'\n') {
        ++line_;
        ++pos_;
      } else if (c == u' ' || c == u'\t' || c == u'\r' || c == 0xFEFF) {
        ++pos_;
      } else {
        break;
      }
    }
  }

  char16_t Peek() {
    SkipSpace();
    return pos_ < text_.size() ? text_[pos_] : 0;
  }

  void Expect(char16_t c) {
    if (Peek() != c) Fail(UnicodeString("Expected ") + UnicodeString(static_cast<WideChar>(c)));
    ++pos_;
  }

  UnicodeString Ident() {
    SkipSpace();
    if (pos_ >= text_.size() || !IsIdentStart(text_[pos_])) Fail("Expected an identifier");
    size_t start = pos_;
    while (pos_ < text_.size() && IsIdentChar(text_[pos_])) ++pos_;
    return UnicodeString(std::u16string_view(text_).substr(start, pos_ - start));
  }

  std::unique_ptr<TObjectNode> ParseObject(int level) {
    if (level > kMaxNesting)
      Fail(UnicodeString("Objects nest deeper than ") + UnicodeString(std::to_string(kMaxNesting)) +
           " levels");
    auto node = std::make_unique<TObjectNode>();
    node->line = line_;
    UnicodeString keyword = Ident();
    if (!SameText(keyword, "object")) Fail(UnicodeString("Expected object, found ") + keyword);
    node->name = Ident();
    Expect(u':');
    node->className = Ident();
    for (;;) {
      SkipSpace();
      if (pos_ >= text_.size()) Fail("Missing end");
      // line and save let the loop rewind to the object keyword, so the nested ParseObject reads
      // that keyword itself and records the line it starts on.
      int line = line_;
      size_t save = pos_;
      UnicodeString word = Ident();
      if (SameText(word, "end")) break;
      if (SameText(word, "object")) {
        pos_ = save;
        line_ = line;
        node->children.push_back(ParseObject(level + 1));
        continue;
      }
      if (!node->children.empty()) Fail(line, UnicodeString("Property ") + word + " after a nested object");
      Expect(u'=');
      TPropLine prop;
      prop.path = word;
      prop.line = line;
      prop.value = ParseValue();
      node->props.push_back(std::move(prop));
    }
    return node;
  }

  // Joins string pieces into one text: quoted runs, where '' stands for one quote, and #n
  // character codes, either touching or joined by +. For 'It''s'#13#10'ok' the result is It's, a
  // CR LF pair, then ok.
  UnicodeString ParseString() {
    UnicodeString result;
    for (;;) {
      char16_t c = Peek();
      if (c == u'\'') {
        ++pos_;
        for (;;) {
          if (pos_ >= text_.size() || text_[pos_] == u'\n') Fail("Unterminated string");
          char16_t d = text_[pos_++];
          if (d == u'\'') {
            if (pos_ < text_.size() && text_[pos_] == u'\'') {
              result += u'\'';
              ++pos_;
              continue;
            }
            break;
          }
          result += static_cast<WideChar>(d);
        }
      } else if (c == u'#') {
        ++pos_;
        size_t start = pos_;
        // Counted here rather than by stoul, which throws its own error for a code of many digits.
        unsigned long code = 0;
        while (pos_ < text_.size() && IsDigit(text_[pos_])) {
          // Once code passes 0xFFFF it stops growing while the remaining digits are still
          // consumed. It therefore never exceeds 655359, and #99999999 fails with the range
          // message.
          if (code <= 0xFFFF) code = code * 10 + (text_[pos_] - u'0');
          ++pos_;
        }
        if (start == pos_) Fail("Expected a character code after #");
        if (code > 0xFFFF) Fail("Character code out of range");
        result += static_cast<WideChar>(code);
      } else if (c == u'+') {
        ++pos_;
        char16_t n = Peek();
        if (n != u'\'' && n != u'#') Fail("Expected a string after +");
      } else {
        break;
      }
      // Pieces continue only when they touch ('a'#13'b') or are joined by +.
      if (pos_ < text_.size() && text_[pos_] != u'\'' && text_[pos_] != u'#') {
        size_t save = pos_;
        int line = line_;
        // Peek crosses blanks and newlines looking for a +. Without one, the position and line are
        // restored, so 'a' 'b' inside a list stays two items.
        if (Peek() != u'+') {
          pos_ = save;
          line_ = line;
          break;
        }
      }
    }
    return result;
  }

  TFormValue ParseValue() {
    char16_t c = Peek();
    if (c == u'\'' || c == u'#') return TFormValue::String(ParseString());
    if (c == u'[') {
      ++pos_;
      std::vector<UnicodeString> items;
      if (Peek() != u']') {
        for (;;) {
          items.push_back(Ident());
          if (Peek() == u',') {
            ++pos_;
            continue;
          }
          break;
        }
      }
      Expect(u']');
      return TFormValue::SetOf(items);
    }
    if (c == u'(') {
      ++pos_;
      std::vector<UnicodeString> items;
      while (Peek() != u')') {
        char16_t d = Peek();
        if (d != u'\'' && d != u'#') Fail("Expected a string in the list");
        items.push_back(ParseString());
      }
      ++pos_;
      return TFormValue::ListOf(items);
    }
    if (c == u'-' || IsDigit(c)) {
      size_t start = pos_;
      if (c == u'-') ++pos_;
      bool isFloat = false;
      // Takes digits, dots and exponent letters, and a sign only right after e or E. Any non-digit
      // makes the value a float: 12 is an Integer, 1.5 and 2e3 are Floats, and a lone - fails in
      // stoll as an invalid number.
      while (pos_ < text_.size() &&
             (IsDigit(text_[pos_]) || text_[pos_] == u'.' || text_[pos_] == u'e' || text_[pos_] == u'E' ||
              ((text_[pos_] == u'-' || text_[pos_] == u'+') &&
               (text_[pos_ - 1] == u'e' || text_[pos_ - 1] == u'E')))) {
        if (!IsDigit(text_[pos_])) isFloat = true;
        ++pos_;
      }
      std::string digits = UnicodeString(std::u16string_view(text_).substr(start, pos_ - start)).ToUtf8();
      try {
        if (isFloat) return TFormValue::Number(std::stod(digits));
        return TFormValue::Integer(std::stoll(digits));
      } catch (const std::exception&) {
        Fail(UnicodeString("Invalid number ") + UnicodeString(digits));
      }
    }
    if (IsIdentStart(c)) return TFormValue::Ident(Ident());
    Fail("Invalid property value");
  }

  std::u16string text_;
  UnicodeString source_;
  size_t pos_ = 0;
  int line_ = 1;
};

// An event or reference property held back until every component of the file exists. object is the
// target already resolved, so a dotted path is not walked again.
struct TPendingReference {
  TPersistent* object;
  const TPropInfo* prop;
  TFormValue value;
  int line;
  UnicodeString path;
};

class TBuilder {
 public:
  TBuilder(TComponent* root, const TParser& parser) : root_(root), parser_(parser) {}

  void Build(const TObjectNode& node) {
    const TClassInfo* rootInfo = TClassInfo::Of(root_);
    if (!rootInfo)
      parser_.Fail(node.line, UnicodeString("Class ") + root_->ClassName() + " is not registered");
    if (!SameText(rootInfo->Name(), node.className))
      parser_.Fail(node.line,
                   UnicodeString("The form file describes ") + node.className + ", not " + rootInfo->Name());
    try {
      root_->SetLoading(true);
      Guard(node.line, [&] { root_->SetName(node.name); });
      ApplyProperties(root_, node);
      for (auto& child : node.children) BuildChild(*child, root_);
      // References and events are applied only now, when every component named in the file exists,
      // so a name declared further down still resolves.
      for (auto& r : references_) Apply(r.object, r.prop, r.value, r.line, r.path);
      BindFields(node.line);
      // Loaded runs once the whole tree is built and bound: first for the created components in
      // creation order, then for the root.
      for (TComponent* c : created_) c->Loaded();
      root_->Loaded();
    } catch (...) {
      // Created components are deleted newest first. The root is kept, only its loading state is
      // reset, and the error is raised again.
      for (auto it = created_.rbegin(); it != created_.rend(); ++it) delete *it;
      root_->SetLoading(false);
      throw;
    }
  }

 private:
  // Runs f and tags any Exception with the line. A message that already holds both ( and ): is
  // taken as located and raised unchanged, so nested Guards do not add a prefix twice. Other
  // exception types pass through untouched.
  template <class F>
  void Guard(int line, F&& f) {
    try {
      f();
    } catch (EReadError& e) {
      if (e.Message.Pos("(") > 0 && e.Message.Pos("): ") > 0) throw;
      parser_.Fail(line, e.Message);
    } catch (Exception& e) {
      parser_.Fail(line, e.Message);
    }
  }

  void BuildChild(const TObjectNode& node, TComponent* container) {
    const TClassInfo* info = TClassInfo::Find(node.className);
    if (!info) parser_.Fail(node.line, UnicodeString("Unknown class ") + node.className);
    if (!info->CanCreate())
      parser_.Fail(node.line, UnicodeString("Class ") + node.className + " cannot be created");
    // Every component is owned by the root, however deeply it is nested; nesting decides only the
    // parent or the action list.
    TComponent* component = info->CreateInstance(root_);
    // Recorded before anything can fail, so a failure in this component's own setup still frees
    // it.
    created_.push_back(component);
    component->SetLoading(true);
    Guard(node.line, [&] {
      component->SetName(node.name);
      auto* child = dynamic_cast<TFmxObject*>(component);
      auto* parent = dynamic_cast<TFmxObject*>(container);
      // A framework object nested in a framework object becomes its child, and an action nested in
      // an action list joins it. Other components that are not actions are allowed only directly
      // under the root.
      if (child && parent) {
        child->SetParent(parent);
      } else if (auto* action = dynamic_cast<TAction*>(component)) {
        if (auto* list = dynamic_cast<TActionList*>(container)) action->SetActionList(list);
      } else if (container != root_) {
        throw EReadError(container->Name() + " cannot hold " + node.name);
      }
    });
    ApplyProperties(component, node);
    for (auto& child : node.children) BuildChild(*child, component);
  }

  void ApplyProperties(TPersistent* object, const TObjectNode& node) {
    for (auto& p : node.props) {
      TPersistent* target = object;
      const TPropInfo* prop = Resolve(target, p.path, p.line, node.name);
      if (prop->IsReference) {
        references_.push_back(TPendingReference{target, prop, p.value, p.line, p.path});
      } else {
        Apply(target, prop, p.value, p.line, p.path);
      }
    }
  }

  // Finds the property for a path that may be dotted and moves target to the object that owns it.
  // At each level the whole remaining path is tried first, then one segment is taken off. For
  // A.B.C, A must be an object property; its object is then asked for B.C whole, then for B, and
  // so on.
  const TPropInfo* Resolve(TPersistent*& target, const UnicodeString& path, int line,
                           const UnicodeString& owner) {
    const TClassInfo* info = TClassInfo::Of(target);
    if (!info) parser_.Fail(line, UnicodeString("Class ") + target->ClassName() + " is not registered");
    if (const TPropInfo* whole = info->FindProperty(path)) return whole;
    UnicodeString rest = path;
    for (;;) {
      int dot = rest.Pos(".");
      UnicodeString head = dot > 0 ? rest.SubString(1, dot - 1) : rest;
      // An intermediate object of an unregistered class has no info, so its next segment is
      // reported as an unknown property.
      const TPropInfo* prop = info ? info->FindProperty(head) : nullptr;
      if (!prop) parser_.Fail(line, UnicodeString("Unknown property ") + path + " of " + owner);
      if (dot == 0) return prop;
      if (!prop->Object) parser_.Fail(line, UnicodeString("Unknown property ") + path + " of " + owner);
      target = prop->Object(target);
      info = TClassInfo::Of(target);
      rest = rest.SubString(dot + 1, rest.Length());
      if (info) {
        if (const TPropInfo* whole = info->FindProperty(rest)) return whole;
      }
    }
  }

  void Apply(TPersistent* target, const TPropInfo* prop, const TFormValue& value, int line,
             const UnicodeString& path) {
    // An event's value must name a published method of the root's class, and the handler is bound
    // to the root.
    if (prop->SetEvent) {
      if (value.Kind != TFormValue::TKind::Ident)
        parser_.Fail(line, UnicodeString("Expected a method name for ") + path);
      const TClassInfo* rootInfo = TClassInfo::Of(root_);
      const TMethodInfo* method = rootInfo->FindMethod(value.Text);
      if (!method)
        parser_.Fail(line, UnicodeString("Unknown method ") + value.Text + " of " + rootInfo->Name());
      Guard(line, [&] { prop->SetEvent(target, root_, method->Name, method->Bind(root_)); });
      return;
    }
    if (!prop->Set) parser_.Fail(line, UnicodeString("Property ") + path + " cannot be written");
    Guard(line, [&] { prop->Set(target, value); });
  }

  // Each published field of the root's class must find, through FindComponent, a component of its
  // name that Assign accepts. Failures are reported at the root object's line.
  void BindFields(int line) {
    const TClassInfo* rootInfo = TClassInfo::Of(root_);
    for (const TFieldInfo* field : rootInfo->Fields()) {
      TComponent* component = root_->FindComponent(field->Name);
      if (!component) parser_.Fail(line, UnicodeString("No component for the field ") + field->Name);
      if (!field->Assign(root_, component))
        parser_.Fail(line, UnicodeString("The component ") + field->Name + " does not fit its field's class");
    }
  }

  TComponent* root_;
  const TParser& parser_;
  std::vector<TComponent*> created_;
  std::vector<TPendingReference> references_;
};

}  // namespace

namespace {
// The root of the build in progress, or null outside one. A read started during another's build
// replaces it, and ReadRoot restores the outer root on both exit paths.
TComponent* readingRoot = nullptr;
}

TComponent* TFormReader::ReadingRoot() {
  return readingRoot;
}

void TFormReader::ReadRoot(TComponent* root, const UnicodeString& text, const UnicodeString& sourceName) {
  TParser parser(text, sourceName);
  auto node = parser.ParseRoot();
  TComponent* outer = readingRoot;
  readingRoot = root;
  try {
    TBuilder(root, parser).Build(*node);
  } catch (...) {
    readingRoot = outer;
    throw;
  }
  readingRoot = outer;
}

UnicodeString TFormReader::TextOf(TStream* stream) {
  int64_t size = stream->Size() - stream->Position();
  std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) stream->ReadBuffer(bytes.data(), size);
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  return UnicodeString::FromUtf8(bytes);
}
