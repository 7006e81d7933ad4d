/*
 * Assembles the sound manager's object tree from a table. The root gets the SoundManager
 * component, then each table row becomes a child object with one emitter, configured and stored in
 * the manager's matching field. Adding a sound therefore means a new Ref field in SoundManager and
 * a new row here.
 */
#include "game/sound/SoundManagerBuilder.h"

#include "engine/core/world.h"
#include "game/sound/SoundManager.h"

namespace mw {

GameObject* buildSoundManagerObject(World& world) {
  GameObject* root = world.createObject("SoundManager");
  SoundManager* sm = root->addComponent<SoundManager>();
  // These two are kept on the manager as plain event names and get no child emitter.
  sm->PaintEvent = "makeup/paint";
  sm->EraseEvent = "makeup/erase";

  // The pointer to member lets a single loop fill differently named fields; it names a field of
  // the class, not of one particular manager.
  struct Slot {
    Ref<SoundEmitter> SoundManager::*field;
    const char* name;
    const char* event;
    bool fadeOut;  // stops glide out instead of cutting
  };
  // Row order is the order in which the children are created, so it should follow the field order.
  // A field without a row stays an empty Ref, and SoundManager then skips its sounds without any
  // message.
  static const Slot slots[] = {
      {&SoundManager::LightEmitter, "LightEmitter", "makeup/light", true},
      {&SoundManager::ShowerEmitter, "ShowerEmitter", "hair/shower", true},
      {&SoundManager::AmbianceEmitter, "AmbianceEmitter", "ambience", true},
      {&SoundManager::EarEmitter, "EarEmitter", "face/ear", true},
      {&SoundManager::NoseEmitter, "NoseEmitter", "face/nose", true},
      {&SoundManager::EyelidEmitter, "EyelidEmitter", "face/eyelid", true},
      {&SoundManager::EyebrowEmitter, "EyebrowEmitter", "face/eyebrow", true},
      {&SoundManager::MouthEmitter, "MouthEmitter", "face/mouth", true},
      {&SoundManager::SpongeEmitter, "SpongeEmitter", "makeup/sponge", true},
      {&SoundManager::SpongeSplashEmitter, "SpongeSplashEmitter", "makeup/sponge_splash", false},
      {&SoundManager::ResetEmitter, "ResetEmitter", "face/reset", false},
      {&SoundManager::BasicButtonEmitter, "BasicButtonEmitter", "ui/button", false},
      {&SoundManager::StoreEmitter, "StoreEmitter", "pose/store", false},
      {&SoundManager::BackgroundEmitter, "BackgroundEmitter", "pose/background", false},
      {&SoundManager::SmallBrushEmitter, "SmallBrushEmitter", "makeup/brush_small", false},
      {&SoundManager::MediumBrushEmitter, "MediumBrushEmitter", "makeup/brush_medium", false},
      {&SoundManager::BigBrushEmitter, "BigBrushEmitter", "makeup/brush_big", false},
      {&SoundManager::RemoveStickerEmitter, "RemoveStickerEmitter", "sticker/remove", false},
      {&SoundManager::HomeMusicEmitter, "HomeMusicEmitter", "home/music", true},
      {&SoundManager::HomeOptionEmitter, "HomeOptionEmitter", "home/option", false},
      {&SoundManager::HomeCheckboxEmitter, "HomeCheckboxEmitter", "home/checkbox", false},
      {&SoundManager::HomeSelectionEmitter, "HomeSelectionEmitter", "home/selection", false},
      {&SoundManager::TutoEmitter, "TutoEmitter", "ui/tutorial", false},
      {&SoundManager::StickerPutEmitter, "StickerPutEmitter", "sticker/put", false},
      {&SoundManager::StickerGrabEmitter, "StickerGrabEmitter", "sticker/grab", false},
      {&SoundManager::StickerEmotEmitter, "StickerEmotEmitter", "sticker/menu", false},
      {&SoundManager::TextColorEmitter, "TextColorEmitter", "photo/text_color", false},
  };
  for (const Slot& s : slots) {
    // Created under the root because SoundManager::StopAllSounds finds emitters by walking the
    // manager's children.
    GameObject* child = world.createObject(s.name, root);
    auto* e = child->addComponent<SoundEmitter>();
    e->Event = s.event;
    e->AllowFadeout = s.fadeOut;
    // Writes through the row's member pointer: for the row of EarEmitter this is sm->EarEmitter =
    // the new emitter.
    sm->*s.field = Ref<SoundEmitter>(e);
  }
  return root;
}

}  // namespace mw
