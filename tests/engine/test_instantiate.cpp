// Cloning a template: the copy's references into the template point at the copy, while
// references to objects outside the template are kept.
#include <gtest/gtest.h>

#include "engine/core/describe.h"
#include "engine/core/world.h"

namespace mw {
namespace {

struct Linker : Component {
  MW_COMPONENT(Linker)
  ObjRef child;
  ObjRef outside;
  Ref<Linker> peer;
  std::vector<ObjRef> list;
  void describe(Describer& d) override {
    d.field("child", child).field("outside", outside).field("peer", peer).field("list", list);
  }
};

TEST(Instantiate, ReferencesIntoTheTemplateFollowTheCopy) {
  World w;
  GameObject* keep = w.createObject("Outside");
  GameObject* t = w.createObject("Sticker");
  GameObject* c = w.createObject("Label", t);
  auto* lt = t->addComponent<Linker>();
  auto* lc = c->addComponent<Linker>();
  lt->child = c;
  lt->outside = keep;
  lt->peer = lc;
  lt->list = {c, keep};

  GameObject* copy = w.instantiate(t);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->name(), "Sticker(Clone)");
  GameObject* copyChild = copy->transform().child(0)->gameObject();
  auto* l = copy->getComponent<Linker>();
  EXPECT_EQ(l->child.get(), copyChild);
  EXPECT_EQ(l->outside.get(), keep);
  EXPECT_EQ(l->peer.get(), copyChild->getComponent<Linker>());
  ASSERT_EQ(l->list.size(), 2u);
  EXPECT_EQ(l->list[0].get(), copyChild);
  EXPECT_EQ(l->list[1].get(), keep);
  // the template is untouched
  EXPECT_EQ(lt->child.get(), c);
}

}  // namespace
}  // namespace mw
