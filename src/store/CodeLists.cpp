/*
 * Keeps the seven code lists in step across three places: the text file, the picker's list and the
 * array in Data(). A kind number selects a row of one table, which gives the built-in lines, the
 * path and the array. Loading runs from file or built-in lines into the picker's list, and the
 * array is then copied from that list. Saving goes the other way only as far as the file. At the
 * start the missing files can be queued for writing together, and the loaders then pick up the
 * queued lines.
 */
#include "store/CodeLists.h"

#include "core/Globals.h"
#include "platform/Paths.h"
#include "store/ListSink.h"
#include "store/Origins.h"
#include "store/RegistryFiles.h"
#include "store/StoreWindows.h"
#include "store/Zones.h"

#include <iterator>

namespace {

// The built-in lines of each list, in file order.
static const char16_t* const kFishingGear[] = {
    u"AEP Ami e palangari",
    u"DRA Draghe",
    u"NET Nasse e trappole",
    u"RCR Reti da circuizione e reti da raccolta",
    u"RDI Reti da imbrocco e reti analoghe",
    u"RDT Reti da traino",
    u"SCI Sciabiche",
    u"XXX   ",
    u"XXX raccolta a mano",
    u"XXX raccolta con paletta e secchiello",
    u"XXX con teletrasporto",
};

// The blanks after a bare XXX are part of the item, since lines are kept whole.
static const char16_t* const kSizes[] = {
    u"GRA Grande",          u"MED Medio",           u"PIC Piccolo",     u"A01 (0,2-0,3kg)",
    u"A02 (0,3-0,45kg)",    u"A03 (0,45-0,6kg)",    u"A04 (0,6-0,8kg)", u"A05 (0,8-1,0kg)",
    u"A06 (1,0-1,5kg)",     u"A07 (1,5-2,0kg)",     u"A08 (1-2kg)",     u"A09 (3-4kg)",
    u"A10 (4-5kg)",         u"A11 (5-6kg)",         u"XXX    ",         u"XXX personalizzata1",
    u"XXX personalizzata2", u"XXX personalizzata3",
};

static const char16_t* const kPhysicalStates[] = {
    u"ALI Vivo",        u"BOI Bollito", u"CON Conserva",
    u"DEC Decongelato", u"DRI Secco",   u"FRE Fresco / Refrigerato",
    u"FRO Congelato",   u"SAL Salato",
};

// A code has meaning only within its own list: ALI and DEC stand here for Ali and Decapitato, but
// for Vivo and Decongelato among the physical states.
static const char16_t* const kProcessing[] = {
    u"XXX .",       u"XXX Non Lavorato", u"AFE Affettato",  u"AFU Affumicato",  u"ALP Al pepe",
    u"ANE Anelli",  u"ALI Ali",          u"BAS Bastoncini", u"BUR Burger",      u"CAR Carpaccio",
    u"COD Coda",    u"COT Cotolette",    u"CRO Crocchette", u"DEC Decapitato",  u"FIL Filone",
    u"FLT Filetto", u"IMP Impanato",     u"INT Intero",     u"MEZ Mezzoguscio", u"NER Nero",
    u"PEZ Pezzi",   u"PUL Pulito",       u"RIT Ritagli",    u"SGU Sgusciato",   u"SPI Spiedini",
    u"STR Strisce", u"TRA Trasformato",
};

// Codes repeat: OTH opens the first line and the whole run from Teste to Hamburger, so only the
// full text tells these items apart.
static const char16_t* const kPresentations[] = {
    u"OTH Altro",
    u"CBF Filetto doppio di merluzzo bianco (eviscerato)",
    u"CLA Chele",
    u"DWT Codice ICCAT",
    u"FIL Filetto",
    u"FIS Filettato e filetti senza pelle",
    u"FSB Filettato, con pelle e lische",
    u"FSP Filettato, senza pelle, con lische sottili",
    u"GHT Eviscerato, decapitato e senza coda",
    u"GUG Eviscerato e senza branchie",
    u"GUH Eviscerato e decapitato",
    u"GUL Eviscerato, con il fegato",
    u"GUS Eviscerato, decapitato e senza pelle",
    u"GUT eviscerato",
    u"HEA Decapitato",
    u"JAP Taglio giapponese",
    u"JAT Senza coda, taglio giapponese",
    u"LAP Lappen",
    u"LVR Fegato",
    u"ROE Uova",
    u"SAD Salato a secco",
    u"SAL Leggermente salato in salamoia",
    u"SGH Salato, eviscerato e decapitato",
    u"SGT Salato, eviscerato",
    u"SKI Senza pelle",
    u"SUR Surimi",
    u"TAL Coda",
    u"TLD Senza coda",
    u"TNG Lingua",
    u"TUB Corpo unicamente",
    u"WHL Intero",
    u"WNG Pinne",
    u"OTH Teste",
    u"OTH Burro",
    u"OTH Bianche",
    u"OTH Bottarga",
    u"OTH Ciuffi",
    u"OTH Coscie",
    u"OTH Ganasce",
    u"OTH Tubi",
    u"OTH Vaso",
    u"OTH Sottolio",
    u"OTH Bagnato",
    u"OTH Precotto",
    u"OTH Mantecato",
    u"OTH Affumicato",
    u"OTH Al pepe",
    u"OTH Impanato",
    u"OTH Hamburger",
};

static const char16_t* const kBoats[] = {
    u".",
    u", Barca 1",
    u", Barca 2",
    u", Barca 3",
};

static const char16_t* const kAllergens[] = {
    u"-",
    u"XXX Assenti",
    u"XXX Presenti",
    u"XXX PESCE - MOLLUSCHI - CROSTACEI",
    u"XXX Pesce - Molluschi - Crostacei",
};

// What each kind (1 to 7) has: its built-in lines, its file path in Paths()
// and its array in Data().
struct KindFacts {
    const char16_t* const* defaults;
    qsizetype defaultCount;
    // Pointers to members, not values: path and array are looked up in Paths() and Data() at each
    // call, so a path changed later is still followed.
    QString FilePaths::*path;
    QStringList DataTables::*array;
};

// N is deduced from the array, so the count follows when built-in lines are added or removed.
template <size_t N>
constexpr KindFacts facts(const char16_t* const (&defaults)[N], QString FilePaths::*path,
                          QStringList DataTables::*array) {
    return {defaults, qsizetype(N), path, array};
}

// The order is the kind number: kind k sits at index k - 1, so boats, kind 6, are at index 5.
// Moving a row would make a kind read and write another list's file.
const KindFacts kKinds[] = {
    facts(kFishingGear, &FilePaths::FishingGearFilePath, &DataTables::FishingGears),
    facts(kSizes, &FilePaths::SizesFilePath, &DataTables::Sizes),
    facts(kPhysicalStates, &FilePaths::PhysicalStatesFilePath, &DataTables::PhysicalStates),
    facts(kProcessing, &FilePaths::ProcessingFilePath, &DataTables::Processings),
    facts(kPresentations, &FilePaths::PresentationsFilePath, &DataTables::Presentations),
    facts(kBoats, &FilePaths::BoatsFilePath, &DataTables::Boats),
    facts(kAllergens, &FilePaths::AllergensFilePath, &DataTables::Allergens),
};

// The facts of a kind; nullptr for any other number.
const KindFacts* kindFacts(int kind) {
    // Kinds 0 and 8 both fall outside and give nullptr, which the callers turn into an empty
    // result.
    return kind >= 1 && kind <= int(std::size(kKinds)) ? &kKinds[kind - 1] : nullptr;
}

// The kind must be 1 to 7: the picker's list is emptied before anything else is looked at.
void loadList(int kind) {
    ListSink* list = Sinks().codeList;
    list->clear();
    const QString path = CodeListFilePath(kind);
    QStringList lines;
    // Asked before the disk, because a file still being written could look missing and be written
    // a second time.
    if (TakeFileWrittenBehind(path, &lines)) {
        // Being written from its built-in lines (WriteMissingBuiltInLists).
    } else if (!plat::FileExists(path)) {
        lines = DefaultCodeList(kind);
        WriteRegistryFile(path, lines);
        // When the file could not be written (reported), the built-in lines
        // still serve until the next load.
        if (plat::FileExists(path)) ReadRegistryLines(path, &lines);
    } else {
        ReadRegistryLines(path, &lines);
        WarnIfOverRowLimit(path, int(lines.size()));
    }
    // The lines pass through the picker's list first, and the array is filled from it at the end,
    // so both hold the same items in the same order.
    list->appendMany(lines);
    SetStoreWindowVisible(StoreWindow::CodeListPicker, false);
    // Size and boat lists end with nothing selected, the others with their
    // last item.
    if (kind != 2 && kind != 6 && list->count() > 0) list->select(list->count() - 1);
    CodeListArray(kind) = list->items();
}

} // namespace

QStringList DefaultCodeList(int kind) {
    const KindFacts* k = kindFacts(kind);
    if (!k) return {};
    QStringList out;
    out.reserve(k->defaultCount);
    for (qsizetype i = 0; i < k->defaultCount; ++i)
        out.append(QString::fromUtf16(k->defaults[i]));
    return out;
}

// Gives a null string for a kind outside 1 to 7.
QString CodeListFilePath(int kind) {
    const KindFacts* k = kindFacts(kind);
    return k ? Paths().*(k->path) : QString();
}

QStringList& CodeListArray(int kind) {
    if (const KindFacts* k = kindFacts(kind)) return Data().*(k->array);
    // An unknown kind still needs something to refer to. This shared list is emptied at each call,
    // so whatever a caller put into it is gone at the next one.
    static QStringList none;
    none.clear();
    return none;
}

QStringList WriteMissingBuiltInLists() {
    QList<FileIfMissing> files;
    // The entries hold functions that produce the lines, not the lines themselves.
    files.append({Paths().OriginsFilePath, [] {
                      QStringList lines;
                      WriteDefaultOriginList(lines);
                      return lines;
                  }});
    // The 7 is written out here, in LoadCodeList and in SaveCodeListFile, while kindFacts takes
    // its limit from the table; an eighth list must change them all. The kind is captured by value
    // because the function is used after the loop variable is gone.
    for (int kind = 1; kind <= 7; ++kind)
        files.append({CodeListFilePath(kind), [kind] { return DefaultCodeList(kind); }});
    files.append({Paths().ZonesFilePath, &BuiltInZoneFileLines});
    return WriteMissingFilesBehind(files);
}

void LoadCodeList(int kind) {
    // Without this test an unknown kind would still empty the picker's list and hide its window.
    if (kind >= 1 && kind <= 7) loadList(kind);
}

// This loader and the six after it pass a fixed valid kind, so they go to loadList without the
// range test.
void LoadFishingGearList() {
    loadList(1);
}
void LoadSizeList() {
    loadList(2);
}
void LoadPhysicalStateList() {
    loadList(3);
}
void LoadProcessingList() {
    loadList(4);
}
void LoadPresentationList() {
    loadList(5);
}
void LoadBoatList() {
    loadList(6);
}
void LoadAllergenList() {
    loadList(7);
}

bool SaveCodeListFile(int kind, const QStringList& items) {
    // Refused before any path is built, since an unknown kind has only an empty one.
    if (kind < 1 || kind > 7) return false;
    QStringList lines;
    lines.reserve(items.size());
    for (const QString& item : items)
        lines.append(ItemLine(item));
    // Only the file changes here; the array and the picker's list keep their items until the kind
    // is loaded again.
    return WriteRegistryFile(CodeListFilePath(kind), lines);
}
