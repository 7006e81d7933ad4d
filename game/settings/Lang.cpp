/*
 * Turns a text key into the string for the current language. Init() copies the compiled-in table
 * into lang and has to run before the first useful Get(). Get() finds the key's row, keeps its
 * index in count and picks the column from DataManager::Language on each call, so a language
 * change shows from the next call on, while strings already handed out stay as they were. Since
 * count is shared by all callers, an unknown key is answered from whatever was looked up before
 * it.
 */
#include "game/settings/Lang.h"

#include "game/core/DataManager.h"

namespace mw {

namespace {
// The columns run English, Spanish, French, German, which is not the order of Language's fields;
// Init() maps one to the other.
struct Row {
  const char* id;
  const char* en;
  const char* es;
  const char* fr;
  const char* ge;
};

// Every character matters, trailing blanks included.
const Row kTable[] = {
    {"OS001", "Music", "Musica", "Musiques", "Musik"},
    {"OS002", "Sound effects", "Efectos sonoros", "Effets sonores", "Soundeffekte"},
    {"OS004", "Credits", "Créditos", "Crédits", "Kredite"},
    {"OS005", "A game by", "Un juego de", "Un jeu de", "Ein Spiel von"},
    {"OS006", "English", "Español", "Français", "Deutsch"},
    {"OS007", "SOON", "PRONTO", "BIENTÔT", "BALD"},
    {"GS001", "You will lose all of your changes.\nGo back?", "Perderas todos tus cambios.\nSeguir? ",
     "Tu vas perdre tous tes changements.\nRevenir en arrière ?",
     "Sie werden alle Ihre Änderungen verlieren.\nFortsetzen? "},
    {"GS003", "Please wait...", "Por favor espera...", "Patientez s'il vous plait...", "Warten Sie mal..."},
    {"GS004", "Loading...", "Cargando...", "Chargement...", "Wird geladen..."},
    {"PH001", "Saved!", "¡Guardado!", "Enregistré !", "Gespeichert!"},
    {"PH002", "The photo could not be saved", "No se pudo guardar la foto", "La photo n'a pas pu être enregistrée",
     "Das Foto konnte nicht gespeichert werden"},
    {"GS013", "You like the game ?", "¿Te gusta el juego?", "Vous aimez notre jeu ?", "Du magst das Spiel?"},
    {"GS014", "No thanks", "No, gracias", "Non merci", "Nein, danke"},
    // The grown-up check in front of anything that leaves the game, and the options
    // panel's rate-us button.
    {"GU001", "For grown-ups: type the answer", "Para adultos: escribe la respuesta", "Pour les grands : tape la réponse",
     "Für Erwachsene: Antwort eintippen"},
    {"GU002", "plus", "más", "plus", "plus"},
    {"GU004", "four", "cuatro", "quatre", "vier"},
    {"GU005", "five", "cinco", "cinq", "fünf"},
    {"GU006", "six", "seis", "six", "sechs"},
    {"GU007", "seven", "siete", "sept", "sieben"},
    {"GU008", "eight", "ocho", "huit", "acht"},
    {"GU009", "nine", "nueve", "neuf", "neun"},
    {"MW001", "Rate us", "Valóranos", "Note-nous", "Bewerte uns"},
    // The play options page of the options panel, and the one-finger switch of the
    // grimace workshop.
    {"PO001", "Play options", "Opciones de juego", "Options de jeu", "Spieloptionen"},
    {"PO002", "Bigger buttons", "Botones más grandes", "Boutons plus grands", "Größere Knöpfe"},
    {"PO003", "Less motion", "Menos movimiento", "Moins d'animations", "Weniger Bewegung"},
    {"PO004", "Left-handed", "Para zurdos", "Pour gauchers", "Für Linkshänder"},
    {"PO005", "Mouth with one finger", "Boca con un dedo", "Bouche à un doigt", "Mund mit einem Finger"},
    // The credits page says plainly what the game does not do.
    {"PO006",
     "This game has no account, no ads and no purchases, and it sends nothing off this device. Only a grown-up, "
     "past the grown-up check, can share a photo or open the store page.",
     "Este juego no tiene cuentas, ni anuncios, ni compras, y no envía nada fuera de este dispositivo. Solo un "
     "adulto, tras la prueba para adultos, puede compartir una foto o abrir la página de la tienda.",
     "Ce jeu n'a ni compte, ni publicité, ni achat, et il n'envoie rien hors de cet appareil. Seul un grand, "
     "après la question pour les grands, peut partager une photo ou ouvrir la page du magasin.",
     "Dieses Spiel hat kein Konto, keine Werbung und keine Käufe, und es sendet nichts von diesem Gerät. Nur ein "
     "Erwachsener kann nach der Erwachsenenfrage ein Foto teilen oder die Store-Seite öffnen."},
    {"GS016", "We need to access your camera and storage space to be able to take and save the photo.",
     "Necesitamos acceder a su cámara y espacio de almacenamiento para poder tomar y guardar la foto.",
     "Nous devons accéder à votre appareil photo et à votre espace de stockage pour pouvoir prendre et "
     "sauvegarder la photo.",
     "Wir müssen auf Ihre Kamera und Ihren Speicherplatz zugreifen, um das Foto aufnehmen und speichern zu "
     "können."},
};
}  // namespace

void Lang::Init() {
  std::vector<Language> rows;
  rows.reserve(std::size(kTable));
  // French comes before Spanish here because the initialiser follows Language's field order. All
  // fields are strings, so a swap would still compile and show the wrong language. Row GU004
  // becomes four, quatre, cuatro, vier, then the empty fifth column.
  for (const Row& r : kTable) rows.push_back(Language{r.id, r.en, r.fr, r.es, r.ge, ""});
  // Replaces the old rows rather than adding to them. count is not reset, but the table is
  // constant, so a kept index still names the same row.
  lang = std::move(rows);
}

std::string Lang::Get(const std::string& key) {
  // The walk does not stop at a match: the last row with that key wins.
  for (size_t i = 0; i < lang.size(); ++i)
    if (lang[i].ID == key) count = int(i);
  // A key that matched nothing leaves count as it was. After "GU002" (index 14), asking for
  // "GU003", which has no row, gives the text of "GU002" again. With no table, count 0 is not
  // below size 0 and the answer is empty.
  if (count < 0 || size_t(count) >= lang.size()) return std::string();
  const Language& row = lang[size_t(count)];
  switch (DataManager::Language) {
    case LangToChoose::Spanish: return row.es;
    case LangToChoose::French: return row.fr;
    case LangToChoose::German: return row.ge;
    // English also serves for a language value that has no case above.
    default: return row.en;
  }
}

}  // namespace mw
