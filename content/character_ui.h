// The interface of a character scene, laid out for a portrait phone (1080 x 1920
// reference): the navigation arrows and workshop markers, the tools of the four
// workshops, the photo editor, the rate-us panel and the loading overlay.
#pragma once

namespace mw {

class World;
struct CharacterDef;
class CharacterRig;

void buildCharacterUi(World& w, const CharacterDef& d, CharacterRig& rig);

}  // namespace mw
