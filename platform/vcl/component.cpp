/*
 * Keeps a tree of components in which an owner holds, indexes by name, notifies and frees those
 * inserted into it. InsertComponent and RemoveComponent check a change, update the owner's lists,
 * name index and published field, and send Notification down the tree. To keep that cheap,
 * newcomers wait in comers_ until a later notification moves them to listeners_ or drops them.
 * FreeNotification links components across owners; the destructor cuts those links before it frees
 * the children and leaves its owner.
 */
#include "platform/vcl/component.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <typeinfo>

#include "platform/vcl/class_builder.h"
#include "platform/vcl/errors.h"
#include "platform/vcl/filer.h"
#include "platform/vcl/text_util.h"

namespace mev::vcl {

const TClassInfo& TComponent::StaticClass() {
  static const TClassInfo info = TClassBuilder<TComponent, TPersistent>("TComponent")
                                     .String("Name", &TComponent::Name, &TComponent::SetName)
                                     .Stored(false)
                                     .Int("Tag", &TComponent::Tag, &TComponent::SetTag, 0)
                                     .Build();
  return info;
}

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner != nullptr) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  // The mark goes down the subtree first, so SetReference leaves the fields of this already
  // torn-down object alone while its children are removed.
  Destroying();
  // Those that asked to hear of this component's end.
  while (!freeNotifies_.empty()) {
    // Both ends of the link are cut before the call, so the loop moves on and the
    // RemoveFreeNotification in the base Notification finds nothing left to erase.
    TComponent* other = freeNotifies_.back();
    freeNotifies_.pop_back();
    auto& back = other->freeNotifies_;
    back.erase(std::remove(back.begin(), back.end(), this), back.end());
    other->Notification(this, TOperation::opRemove);
  }
  DestroyComponents();
  if (owner_ != nullptr) owner_->RemoveComponent(this);
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return components_[static_cast<size_t>(Index)];
}

int TComponent::ComponentIndex() const {
  if (owner_ == nullptr) return -1;
  auto& list = owner_->components_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

TComponent* TComponent::FindComponent(std::string_view AName) const {
  if (AName.empty()) return nullptr;
  return named_.Find(AName);
}

void TComponent::IndexName(TComponent* AComponent, bool Add) {
  if (AComponent->name_.empty()) return;
  if (Add) {
    named_.Add(AComponent, AComponent->name_);
  } else {
    named_.Remove(AComponent, AComponent->name_);
  }
}

void TComponent::SetName(const std::string& NewName) {
  if (name_ == NewName) return;
  if (!NewName.empty() && !IsValidIdent(NewName))
    throw EComponentError("'" + NewName + "' is not a valid component name");
  // A refusal throws before anything has changed. Without an owner, the base check lets the null
  // component pass.
  if (owner_ != nullptr)
    owner_->ValidateRename(this, name_, NewName);
  else
    ValidateRename(nullptr, name_, NewName);
  // Clearing the field and the index entry needs the old name, so both come before the assignment:
  // from Edit1 to Edit2, a published field Edit1 is emptied first, then a field Edit2 is filled.
  SetReference(false);
  if (owner_ != nullptr) owner_->IndexName(this, false);
  name_ = NewName;
  if (owner_ != nullptr) owner_->IndexName(this, true);
  SetReference(true);
}

void TComponent::ValidateRename(TComponent* AComponent, const std::string& CurName,
                                const std::string& NewName) {
  if (AComponent == nullptr || NewName.empty() || SameText(CurName, NewName)) return;
  TComponent* existing = FindComponent(NewName);
  if (existing != nullptr && existing != AComponent)
    throw EComponentError("A component named " + NewName + " already exists");
}

void TComponent::ValidateContainer(TComponent* AComponent) {
  AComponent->ValidateInsert(this);
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (AComponent == nullptr || AComponent->owner_ == this) return;
  // Both checks come before the old owner lets go, so a refused component stays where it was.
  AComponent->ValidateContainer(this);
  ValidateRename(AComponent, std::string(), AComponent->name_);
  if (AComponent->owner_ != nullptr) AComponent->owner_->RemoveComponent(AComponent);
  Insert(AComponent);
  AComponent->SetReference(true);
  if (HasState(csDesigning)) AComponent->SetDesigning(true);
  Notification(AComponent, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (AComponent == nullptr || AComponent->owner_ != this) return;
  ValidateRename(AComponent, AComponent->name_, std::string());
  // Listeners are told while the component still has its owner and name. SetReference needs both
  // too, so Remove, which clears owner_, comes last.
  Notification(AComponent, TOperation::opRemove);
  AComponent->SetReference(false);
  Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
  components_.push_back(AComponent);
  AComponent->owner_ = this;
  // Arrival numbers grow and are not reused within an owner, so they can serve as ordered keys of
  // listeners_.
  AComponent->arrival_ = nextArrival_++;
  comers_.push_back(AComponent);
  IndexName(AComponent, true);
  // An owner tells its components of its siblings.
  if (components_.size() == 1 && owner_ != nullptr) owner_->Listen(this);
}

void TComponent::Remove(TComponent* AComponent) {
  // From the back: the components are freed last first.
  auto it = std::find(components_.rbegin(), components_.rend(), AComponent);
  // A reverse iterator's base() points one past its element, so next(it).base() is the element
  // itself: searching A, B, C for C gives end() - 1.
  if (it != components_.rend()) components_.erase(std::next(it).base());
  IndexName(AComponent, false);
  listeners_.erase(AComponent->arrival_);
  std::erase(comers_, AComponent);
  AComponent->owner_ = nullptr;
}

// A component that fails this test is dropped from comers_ and hears nothing more until Listen is
// called for it, so a new reason to listen needs such a call too.
bool TComponent::Listens(const TComponent& AComponent) {
  return AComponent.OverridesNotification() || typeid(AComponent) != AComponent.DeclaredClass() ||
         !AComponent.components_.empty() || AComponent.HasState(csFreeNotification);
}

void TComponent::Listen(TComponent* AComponent) {
  if (AComponent != nullptr && AComponent->owner_ == this) {
    listeners_[AComponent->arrival_] = AComponent;
  }
}

// With A, B and C inserted in turn, none of them listening, B's arrival drops A and keeps B, and
// C's arrival drops B. An insertion thus looks at two components here, not at the whole list.
void TComponent::SortInComers(TComponent* Except) {
  if (comers_.empty()) return;
  // The one that is coming or going now may be half built or half gone: it waits.
  std::vector<TComponent*> comers;
  comers.swap(comers_);
  for (TComponent* c : comers) {
    if (c == Except) {
      comers_.push_back(c);
    } else if (Listens(*c)) {
      listeners_[c->arrival_] = c;
    }
  }
}

void TComponent::DestroyComponents() {
  // The last entry is read afresh on each pass because a notification may free siblings.
  // RemoveComponent clears owner_, so the destructor does not remove the component a second time.
  while (!components_.empty()) {
    TComponent* last = components_.back();
    RemoveComponent(last);
    delete last;
  }
}

void TComponent::Destroying() {
  if (HasState(csDestroying)) return;
  state_ |= csDestroying;
  for (TComponent* c : components_) c->Destroying();
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (AComponent == nullptr || AComponent == this) return;
  // The flag makes Listens true, and Listen takes effect at once for a component already dropped
  // from comers_. RemoveFreeNotification leaves the flag set.
  state_ |= csFreeNotification;
  AComponent->state_ |= csFreeNotification;
  if (owner_ != nullptr) owner_->Listen(this);
  if (AComponent->owner_ != nullptr) AComponent->owner_->Listen(AComponent);
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), AComponent) == freeNotifies_.end())
    freeNotifies_.push_back(AComponent);
  auto& back = AComponent->freeNotifies_;
  if (std::find(back.begin(), back.end(), this) == back.end()) back.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (AComponent == nullptr) return;
  freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), AComponent),
                      freeNotifies_.end());
  auto& back = AComponent->freeNotifies_;
  back.erase(std::remove(back.begin(), back.end(), this), back.end());
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  // Without this, freeNotifies_ could keep a pointer to a component that is about to be freed.
  if (Operation == TOperation::opRemove && AComponent != nullptr)
    RemoveFreeNotification(AComponent);
  SortInComers(AComponent);
  // Last first; an owned component may go away while it is told. One that came just now is
  // told too, unsorted.
  std::vector<std::uint64_t> order;
  // Numbers are collected, not pointers: with listeners 0 and 2 and newcomer 3 the order is 3, 2,
  // 0. If telling 3 frees 2, the lookup for 2 finds nothing and it is skipped.
  order.reserve(listeners_.size() + comers_.size());
  for (TComponent* c : comers_) order.push_back(c->arrival_);
  for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) order.push_back(it->first);
  std::sort(order.begin(), order.end(), std::greater<>());
  for (std::uint64_t arrival : order) {
    TComponent* c = nullptr;
    if (auto it = listeners_.find(arrival); it != listeners_.end()) {
      c = it->second;
    } else {
      for (TComponent* comer : comers_) {
        if (comer->arrival_ == arrival) c = comer;
      }
    }
    if (c != nullptr) c->Notification(AComponent, Operation);
  }
}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
  if (Value)
    state_ |= csDesigning;
  else
    state_ &= ~csDesigning;
  if (SetChildren)
    for (TComponent* c : components_) c->SetDesigning(Value, true);
}

void TComponent::SetInline(bool Value) {
  if (Value)
    state_ |= csInline;
  else
    state_ &= ~csInline;
}

void TComponent::SetReference(bool Enable) {
  // A published field lives in the owner's derived part: leave it alone once the owner is
  // being torn down.
  if (owner_ == nullptr || name_.empty() || owner_->HasState(csDestroying)) return;
  const TFieldEntry* field = owner_->ClassType().FindField(name_);
  if (field != nullptr) field->Set(*owner_, Enable ? this : nullptr);
}

void TComponent::Loaded() {
  state_ &= ~csLoading;
}

void TComponent::ReadState(TReader& Reader) {
  Reader.ReadData(this);
}

void TComponent::WriteState(TWriter& Writer) {
  Writer.WriteData(this);
}

void TComponent::GetChildren(const TGetChildProc&, TComponent*) {}

void TComponent::DefineProperties(TFiler& Filer) {
  // Left and Top are written when not 0: at (0, 40) only Top goes out, and a newly created
  // component keeps its initial Left of 0 on reading.
  Filer.DefineProperty(
      "Left", [this](TReader& r) { designLeft_ = r.ReadInteger(); },
      [this](TWriter& w) { w.WriteInteger(designLeft_); }, designLeft_ != 0);
  Filer.DefineProperty(
      "Top", [this](TReader& r) { designTop_ = r.ReadInteger(); },
      [this](TWriter& w) { w.WriteInteger(designTop_); }, designTop_ != 0);
}

}  // namespace mev::vcl
