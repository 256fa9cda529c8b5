/*
 * Keeps the origins in step between a text file, the picker's list and the array in Data(). A load
 * takes its lines from the first source that has them: those a write behind holds for this path,
 * then the file, which is created from the built-in table when it is missing. A line passes
 * through whole and is not split into code and name. A save goes from the given items to the file
 * alone, so the picker and Data().Origins keep what they held until something else changes them.
 */
#include "store/Origins.h"

#include "core/Globals.h"
#include "platform/Paths.h"
#include "store/ListSink.h"
#include "store/RegistryFiles.h"
#include "store/StoreWindows.h"

#include <iterator>

namespace {

// The built-in origin lines: a local area, Italy, then the other countries in
// the order of their codes (names without accents or apostrophes: a final
// accented vowel and an apostrophe are written as a backquote).
static const char16_t* const kDefaultOrigins[] = {
    u"001 IT Laguna Orvanta",
    u"IT Italia",
    u"AD Andorra",
    u"AE Emirati Arabi Uniti",
    u"AG Antigua e Barbuda",
    u"AI Anguilla",
    u"AL Albania",
    u"AM Armenia",
    u"AN Antille Olandesi",
    u"AO Angola",
    u"AQ Antartica, regione",
    u"AR Argentina",
    u"AS Samoa Americane",
    u"AT Austria",
    u"AU Australia",
    u"AW Aruba",
    u"AZ Azerbaigian",
    u"BA Bosnia-Erzegovina",
    u"BB Barbados",
    u"BD Bangladesh",
    u"BE Belgio",
    u"BF Burkina Faso",
    u"BG Bulgaria",
    u"BH Bahrein",
    u"BI Burundi",
    u"BJ Benin",
    u"BM Bermuda",
    u"BN Brunei",
    u"BO Bolivia",
    u"BR Brasile",
    u"BS Bahamas",
    u"BT Bhutan",
    u"BV BOUVET, ISOLA",
    u"BW Botswana",
    u"BY Bielorussia",
    u"BZ Belize",
    u"CA Canada",
    u"CC Cocos, Isole",
    u"CD Congo, Repubblica Democratica del",
    u"CF Centrafricana, Repubblica",
    u"CG Congo",
    u"CH Svizzera",
    u"CI Costa d`Avorio",
    u"CK Cook, Isole",
    u"CL Cile",
    u"CM Camerun",
    u"CN Cina",
    u"CO Colombia",
    u"CR Costa Rica",
    u"CU Cuba",
    u"CV Capo Verde",
    u"CX CHRISTMAS, ISOLA",
    u"CY Cipro",
    u"CZ Ceca, Repubblica",
    u"DE Germania",
    u"DJ Gibuti",
    u"DK Danimarca",
    u"DM Dominica",
    u"DO Dominicana, Repubblica",
    u"DZ Algeria",
    u"EC Ecuador",
    u"EE Estonia",
    u"EG Egitto",
    u"EH Sahara Occidentale",
    u"ER Eritrea",
    u"ES Spagna",
    u"ET Etiopia",
    u"FI Finlandia",
    u"FJ Figi",
    u"FK Falkland, Isole",
    u"FM Micronesia, Stati Federati di",
    u"FO Faer Oer, Isole",
    u"FR Francia",
    u"GA Gabon",
    u"GB Regno Unito",
    u"GD Grenada",
    u"GE Georgia",
    u"GF Guyana Francese",
    u"GH Ghana",
    u"GI Gibilterra",
    u"GL Groenlandia",
    u"GM Gambia",
    u"GN Guinea",
    u"GP Guadalupa",
    u"GQ Guinea Equatoriale",
    u"GR Grecia",
    u"GS SOUTH GEORGIA AND THE SOUTH SANDWICH ISLANDS",
    u"GT Guatemala",
    u"GU Guam",
    u"GW Guinea-Bissau",
    u"GY Guyana",
    u"HK Hong Kong",
    u"HM HEARD ISLAND E MCDONALD ISLANDS",
    u"HN Honduras",
    u"HR Croazia",
    u"HT Haiti",
    u"HU Ungheria",
    u"ID Indonesia",
    u"IE Irlanda",
    u"IL Israele",
    u"IM Man, Isola di",
    u"IN India",
    u"IO TERRITORI OCEANO INDIANO BRITANNICI",
    u"IQ Iraq",
    u"IR Iran",
    u"IS Islanda",
    u"JM Giamaica",
    u"JO Giordania",
    u"JP Giappone",
    u"KE Kenya",
    u"KG Kirghizistan",
    u"KH Cambogia",
    u"KI Kiribati",
    u"KM Comore",
    u"KN Saint Kitts e Nevis",
    u"KP Corea del Nord",
    u"KR Corea del Sud",
    u"KW Kuwait",
    u"KY Cayman, Isole",
    u"KZ Kazakistan",
    u"LA Laos",
    u"LB Libano",
    u"LC Santa Lucia",
    u"LI Liechtenstein",
    u"LK Sri Lanka",
    u"LR Liberia",
    u"LS Lesotho",
    u"LT Lituania",
    u"LU Lussemburgo",
    u"LV Lettonia",
    u"LY Libia",
    u"MA Marocco",
    u"MC Monaco",
    u"MD Moldavia",
    u"MG Madagascar",
    u"MH Marshall Islands",
    u"MK Macedonia",
    u"ML Mali",
    u"MM Myanmar",
    u"MN Mongolia",
    u"MO Macao",
    u"MP Marianne Settentrionali, Isole",
    u"MQ Martinica",
    u"MR Mauritania",
    u"MS Montserrat",
    u"MT Malta",
    u"MU Mauritius",
    u"MV Maldive",
    u"MW Malawi",
    u"MX Messico",
    u"MY Malaysia",
    u"MZ Mozambico",
    u"NA Namibia",
    u"NC Nuova Caledonia",
    u"NE Niger",
    u"NF Norfolk Island",
    u"NG Nigeria",
    u"NI Nicaragua",
    u"NL Paesi Bassi",
    u"NO Norvegia",
    u"NP Nepal",
    u"NR Nauru",
    u"NU Niue",
    u"NZ Nuova Zelanda",
    u"OM Oman",
    u"PA Panama",
    u"PE Peru`",
    u"PF Polinesia Francese",
    u"PG Papua Nuova Guinea",
    u"PH Filippine",
    u"PK Pakistan",
    u"PL Polonia",
    u"PM Saint Pierre and Miquelon",
    u"PN Pitcairn, Isole",
    u"PR Porto Rico",
    u"PS Palestina",
    u"PT Portogallo",
    u"PW Palau",
    u"PY Paraguay",
    u"QA Qatar",
    u"RE Reunion",
    u"RO Romania",
    u"RU Russia",
    u"RW Ruanda",
    u"SA Arabia Saudita",
    u"SB Salomone, Isole",
    u"SC Seicelle",
    u"SD Sudan",
    u"SE Svezia",
    u"SG Singapore",
    u"SH Sant`Elena",
    u"SI Slovenia",
    u"SJ Svalbard e Jan Mayen",
    u"SK Slovacchia",
    u"SL Sierra Leone",
    u"SM San Marino",
    u"SN Senegal",
    u"SO Somalia",
    u"SR Suriname",
    u"ST Sao Tome` e Principe",
    u"SV El Salvador",
    u"SY Siria",
    u"SZ Swaziland",
    u"TC Turks e Caicos, Isole",
    u"TD Ciad",
    u"TG Togo",
    u"TH Thailandia",
    u"TJ Tagikistan",
    u"TK Tokelau",
    u"TM Turkmenistan",
    u"TN Tunisia",
    u"TO Tonga",
    u"TP Timor Est",
    u"TR Turchia",
    u"TT Trinidad e Tobago",
    u"TV Tuvalu",
    u"TW Taiwan",
    u"TZ Tanzania",
    u"UA Ucraina",
    u"UG Uganda",
    u"US Stati Uniti d`America",
    u"UY Uruguay",
    u"UZ Uzbekistan",
    u"VA Vaticano, Citta` del",
    u"VC Saint Vincent e Grenadine",
    u"VE Venezuela",
    u"VG Vergini Britanniche, Isole",
    u"VI Vergini Americane, Isole",
    u"VN Vietnam",
    u"VU Vanuatu",
    u"WF Wallis and Futuna, Isole",
    u"WS Samoa",
    u"XE Unione Europea",
    u"YE Yemen",
    u"YT MAYOTTE",
    u"YU Jugoslavia",
    u"ZA Sudafrica",
    u"ZM Zambia",
    u"ZW Zimbabwe",
};

} // namespace

// Only appends: lines already in `file` stay in front, so a caller that wants the built-in list
// alone passes an empty one, as LoadOriginList does. The table's order becomes the order of the
// file.
void WriteDefaultOriginList(QStringList& file) {
    // The count comes from the table itself, so a built-in line added or removed needs no change
    // here.
    file.reserve(file.size() + qsizetype(std::size(kDefaultOrigins)));
    for (const char16_t* line : kDefaultOrigins)
        file.append(QString::fromUtf16(line));
}

// The list is emptied before anything is read, so a second load replaces the items instead of
// adding to them. Whatever the source, the lines end up in `lines` and are shown and copied once,
// at the end.
void LoadOriginList() {
    ListSink* list = Sinks().origins;
    list->clear();
    const QString& path = Paths().OriginsFilePath;
    QStringList lines;
    // Being written from its built-in lines (WriteMissingBuiltInLists), the
    // file is not read.
    const bool taken = TakeFileWrittenBehind(path, &lines);
    // `taken` bars this block and the next one, so a file still on its way to disk is neither
    // written a second time nor read half done.
    if (!taken && !plat::FileExists(path)) {
        QStringList defaults;
        WriteDefaultOriginList(defaults);
        // The result is not kept: a failure has already been told to the user, and the existence
        // check below decides which lines serve.
        WriteRegistryFile(path, defaults);
        list->clear();
        // When the file could not be written (reported), the built-in lines
        // still serve until the next load.
        if (!plat::FileExists(path)) lines = defaults;
    }
    // After a successful first write the file exists and `lines` is still empty, so the built-in
    // lines are read back from disk. After a failed one the file is still missing, this block is
    // skipped and `lines` keeps the defaults. A file that cannot be read leaves `lines` empty, and
    // so the list too.
    if (!taken && plat::FileExists(path)) {
        ReadRegistryLines(path, &lines);
        // Only a warning: a longer file is still loaded in full.
        WarnIfOverRowLimit(path, int(lines.size()));
    }
    list->appendMany(lines);
    SetStoreWindowVisible(StoreWindow::OriginPicker, false);
    // Indexes start at 0, so three items select index 2. An empty file gives no items, and nothing
    // is selected.
    if (list->count() > 0) list->select(list->count() - 1);
    // Copied from the list and not from `lines`, so the array holds what the picker holds, item
    // for item.
    Data().Origins = list->items();
}

// Writes the items in the order given, blank or repeated ones included. A false result means the
// user has already seen the warning, so the caller need not show another.
bool SaveOriginList(const QStringList& items) {
    QStringList lines;
    lines.reserve(items.size());
    // ItemLine turns line breaks into blanks; without it an item holding one would come back as
    // two origins at the next load.
    for (const QString& item : items)
        lines.append(ItemLine(item));
    return WriteRegistryFile(Paths().OriginsFilePath, lines);
}
