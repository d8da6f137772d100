/*
 * Tests of component ownership. An owner frees its owned components, and freeing an owned
 * component takes it off its owner's list. Names are looked up without regard to case. A free
 * notification lets one component forget another when that one is freed. TRecorded writes its id
 * into a shared vector when it is destroyed, so a test can read the order in which components are
 * freed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fmx/TComponent.h"
#include "support/GuiTest.h"
#include "system/Exception.h"

namespace {

// Records the order in which components are freed.
class TRecorded : public TComponent {
 public:
  TRecorded(TComponent* owner, int id, std::vector<int>* log) : TComponent(owner), id_(id), log_(log) {}
  // The derived destructor body runs before TComponent's destructor frees the owned components, so
  // an owner's id is logged ahead of its children's. log_ must outlive the component.
  ~TRecorded() override { log_->push_back(id_); }

 private:
  int id_;
  std::vector<int>* log_;
};

}  // namespace

// Component 21 is owned by 2, so the owner holds three. Traced: 3 is freed first, then 2, which
// logs itself and then frees 21, and last 1.
TEST(Component, OwnerFreesWhatItOwnsInReverseOrderOfCreation) {
  std::vector<int> log;
  auto* owner = new TComponent(nullptr);
  new TRecorded(owner, 1, &log);
  auto* second = new TRecorded(owner, 2, &log);
  new TRecorded(second, 21, &log);
  new TRecorded(owner, 3, &log);
  EXPECT_EQ(owner->ComponentCount(), 3);
  delete owner;
  // A component's own destructor runs before it frees what it owns.
  EXPECT_EQ(log, (std::vector<int>{3, 2, 21, 1}));
}

TEST(Component, FreeingAnOwnedComponentRemovesItFromItsOwner) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  delete a;
  ASSERT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(owner.Components(0), b);
  // An index at or past ComponentCount throws rather than returning null.
  EXPECT_THROW(owner.Components(1), ERangeError);
}

TEST(Component, FindComponentIgnoresCaseAndNamesMustBeUniqueIdentifiers) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  a->SetName("btnNext");
  EXPECT_EQ(owner.FindComponent("BTNNEXT"), a);
  EXPECT_EQ(owner.FindComponent("btnBack"), nullptr);
  EXPECT_EQ(owner.FindComponent(""), nullptr);
  auto* b = new TComponent(&owner);
  // Uniqueness is checked without case, so "btnnext" clashes with "btnNext". A leading digit or an
  // embedded space is refused, and a leading underscore is accepted.
  EXPECT_THROW(b->SetName("btnnext"), EInvalidOperation);
  EXPECT_THROW(b->SetName("1abc"), EInvalidOperation);
  EXPECT_THROW(b->SetName("a b"), EInvalidOperation);
  b->SetName("_b1");
  EXPECT_EQ(b->Name(), "_b1");
}

TEST(Component, FreeNotificationClearsReferencesToAFreedComponent) {
  TComponent owner(nullptr);
  auto* list = new TComponent(&owner);
  struct THolder : TComponent {
    using TComponent::TComponent;
    TComponent* ref = nullptr;
    void Notification(TComponent* c, TOperation op) override {
      // FreeNotification(list) makes list call this when it is freed; only the opRemove for the
      // held pointer clears it.
      if (op == TOperation::opRemove && c == ref) ref = nullptr;
    }
  };
  auto* holder = new THolder(&owner);
  holder->ref = list;
  holder->FreeNotification(list);
  delete list;
  EXPECT_EQ(holder->ref, nullptr);
}
