/*
 * Moves the page settings between the window's text boxes and the settings record, the firm's
 * header lines and the settings file. The boxes are filled from memory, the default functions
 * change them only as text, and ConvertSanitaryDocSettings turns them into a SanitaryDocChoice
 * without touching the stored settings. StoreSanitaryDocSettings then takes that choice, which
 * must come from a conversion that returned true, updates memory and writes the key list made by
 * SanitaryDocKeys. The window's hint and refusal texts are supplied here too.
 */
#include "settings/SanitaryDocLogic.h"

#include "core/Globals.h"
#include "platform/Vb.h"

#include <QHash>

#include <cmath>
#include <limits>

namespace {

// A page value: the number at the start of the text ("." the decimal
// point), kept as the whole millimetres the start-up reads back. False when
// it does not fit the setting.
bool pageValue(const QString& text, qint32& value) {
    // The fraction is dropped, not rounded: "154.9" gives 154, and "0.9" gives 0, which the width
    // check later refuses.
    const double v = std::trunc(plat::Val(text));
    // NaN fails both comparisons and would slip through without the finite test, and casting a
    // double outside the qint32 range is undefined. On refusal value keeps what it held.
    if (!std::isfinite(v) || v < std::numeric_limits<qint32>::min() ||
        v > std::numeric_limits<qint32>::max())
        return false;
    value = qint32(v);
    return true;
}

// An oval position: the trimmed text's number rounded (halves to even). False
// when it is below 1 or does not fit the setting.
bool ovalPosition(const QString& text, short& value) {
    // Rounding comes before the range test, so "0.6" becomes 1 and passes, "0.5" becomes 0 and is
    // refused, and "2.5" becomes 2.
    const double v = plat::RoundHalfEven(plat::Val(plat::Trim(text)));
    if (!std::isfinite(v) || v < 1 || v > std::numeric_limits<short>::max()) return false;
    value = short(v);
    return true;
}

} // namespace

QString DefaultSanitaryDocTitle() {
    return QStringLiteral("DOCUMENTO sulla TRACCIABILITA' dei PRODOTTI ITTICI");
}

SanitaryDocBoxes SanitaryDocBoxesFromSettings() {
    const SettingsRecord& s = Settings();
    SanitaryDocBoxes b;
    b.Check1 = s.SanitaryDocFooterOn == kTrue;
    b.Text1 = QString::number(s.SanitaryDocPageWidth);
    b.Text2 = QString::number(s.SanitaryDocPageHeight);
    b.Text3 = QString::number(s.SanitaryDocLogoOffset);
    b.Text4 = QString::number(s.SanitaryDocAdjust);
    b.Text5 = QString::number(s.SanitaryDocDestHeight);
    b.Text17 = QString::number(s.SanitaryDocFromRight);
    b.Text6 = s.SanitaryDocTitle;
    b.Text7 = s.SanitaryDocFooter1;
    b.Text8 = s.SanitaryDocFooter2;
    for (int i = 0; i < 6; ++i)
        b.header[i] = Firm().DocHeader[i + 1];
    b.Text15 = QString::number(s.OvalCentreX);
    b.Text16 = QString::number(s.OvalCentreY);
    return b;
}

// The shift of 15 stays within the logo offset of 45, as the conversion requires. Text5 is left as
// it is.
void SanitaryDocPageDefault(SanitaryDocBoxes& b) {
    b.Text6 = DefaultSanitaryDocTitle();
    b.Text1 = QStringLiteral("154");
    b.Text2 = QStringLiteral("172");
    b.Text3 = QStringLiteral("45");
    b.Text4 = QStringLiteral("15");
    b.Text17 = QStringLiteral("0");
}

// 210 and 293 are also the largest width and height the conversion accepts.
void SanitaryDocA4Default(SanitaryDocBoxes& b) {
    b.Text1 = QStringLiteral("210");
    b.Text2 = QStringLiteral("293");
    b.Text17 = QStringLiteral("0");
}

void SanitaryDocOvalDefault(SanitaryDocBoxes& b) {
    b.Text15 = QStringLiteral("165");
    b.Text16 = QStringLiteral("8");
}

void SanitaryDocHeaderDefault(SanitaryDocBoxes& b) {
    const FirmIdentity& f = Firm();
    for (int i = 0; i < 5; ++i)
        b.header[i] = f.FirmHeader[i + 1];
    // Seven firm lines must fit six boxes, so the last two are joined with nothing put between
    // them.
    b.header[5] = f.FirmHeader[6] + f.FirmHeader[7];
    b.Text6 = DefaultSanitaryDocTitle();
}

void SanitaryDocFooterDefault(SanitaryDocBoxes& b) {
    b.Text7 = QStringLiteral(
        "assolve gli obblighi di cui all'Art. 62 comma 1 del D.L.24 gennaio 2012 n. 1");
    b.Text8 = QString::fromUtf8("convertito con modificazioni dalla Legge 24 marzo 2012 n° 27");
}

bool ConvertSanitaryDocSettings(SanitaryDocBoxes& b, SanitaryDocChoice& choice) {
    // Starting from a copy of the whole record keeps the settings these boxes do not show. Storing
    // puts the copy back whole, so a setting changed between conversion and storing would be lost.
    SettingsRecord r = Settings();
    bool accepted = true;

    r.SanitaryDocFooterOn = b.Check1 ? kTrue : kFalse;
    r.SanitaryDocTitle = CleanSettingText(b.Text6);
    r.SanitaryDocFooter1 = CleanSettingText(b.Text7);
    r.SanitaryDocFooter2 = CleanSettingText(b.Text8);

    // &= does not short-circuit: every box is converted even after a refusal, so the box
    // corrections below can still be made.
    accepted &= pageValue(b.Text1, r.SanitaryDocPageWidth);
    accepted &= pageValue(b.Text2, r.SanitaryDocPageHeight);
    accepted &= pageValue(b.Text3, r.SanitaryDocLogoOffset);
    accepted &= pageValue(b.Text4, r.SanitaryDocAdjust);
    accepted &= pageValue(b.Text5, r.SanitaryDocDestHeight);
    accepted &= pageValue(b.Text17, r.SanitaryDocFromRight);

    // The page must exist and fit an A4 sheet; the logo needs room, and the
    // header cannot move further right than the logo's room.
    if (r.SanitaryDocPageWidth < 1) accepted = false;
    if (r.SanitaryDocPageHeight < 1) accepted = false;
    if (r.SanitaryDocLogoOffset < 1) {
        accepted = false;
        b.Text3 = QStringLiteral("1");
    }
    // The comparison uses the number typed, not the corrected box. With offset 0 and shift 5,
    // Text3 has just become "1", then 5 > 0 copies that "1" into Text4; the save is still refused.
    if (r.SanitaryDocAdjust > r.SanitaryDocLogoOffset) {
        accepted = false;
        b.Text4 = b.Text3;
    }
    if (r.SanitaryDocPageWidth > 210) accepted = false;
    if (r.SanitaryDocPageHeight > 293) accepted = false;

    accepted &= ovalPosition(b.Text15, r.OvalCentreX);
    accepted &= ovalPosition(b.Text16, r.OvalCentreY);

    for (int i = 0; i < 6; ++i) {
        const QString line = plat::Trim(CleanSettingText(b.header[i]));
        r.SanitaryDocHeader[i + 1] = line;
        choice.docHeader[i] = line;
    }
    r.SanitaryDocHeader[7] = plat::Trim(r.SanitaryDocTitle);

    // On a refusal docHeader is already filled but record is not, so the choice may be used only
    // when the result is true.
    if (accepted) choice.record = r;
    return accepted;
}

SettingKeys SanitaryDocKeys(const SanitaryDocChoice& c) {
    const SettingsRecord& r = c.record;
    SettingKeys keys;
    auto add = [&keys](const SettingDef& key, const QString& value) {
        keys.append({key.name(), value});
    };
    add(Ini::SanitaryDocFooterOn, QString::number(r.SanitaryDocFooterOn));
    add(Ini::OvalCentreX, QString::number(r.OvalCentreX));
    add(Ini::OvalCentreY, QString::number(r.OvalCentreY));
    for (int n = 1; n <= 7; ++n)
        keys.append({Ini::SanitaryDocHeader.name(n), r.SanitaryDocHeader[n]});
    add(Ini::SanitaryDocTitle, r.SanitaryDocTitle);
    add(Ini::SanitaryDocFooter1, r.SanitaryDocFooter1);
    add(Ini::SanitaryDocFooter2, r.SanitaryDocFooter2);
    // The header lines the documents print.
    for (int n = 1; n <= 6; ++n)
        keys.append({Ini::DocHeader.name(n), c.docHeader[n - 1]});
    add(Ini::SanitaryDocPageHeight, QString::number(r.SanitaryDocPageHeight));
    add(Ini::SanitaryDocPageWidth, QString::number(r.SanitaryDocPageWidth));
    add(Ini::SanitaryDocLogoOffset, QString::number(r.SanitaryDocLogoOffset));
    add(Ini::SanitaryDocAdjust, QString::number(r.SanitaryDocAdjust));
    add(Ini::SanitaryDocDestHeight, QString::number(r.SanitaryDocDestHeight));
    add(Ini::SanitaryDocFromRight, QString::number(r.SanitaryDocFromRight));
    return keys;
}

bool StoreSanitaryDocSettings(const SanitaryDocChoice& c, QString* failedKey) {
    // Memory is updated before the file, so the new values are in use even when writing fails.
    Settings() = c.record;
    for (int n = 1; n <= 6; ++n)
        Firm().DocHeader[n] = c.docHeader[n - 1];
    // The keys before a failed one stay written, so the file can then hold new and old values side
    // by side.
    return WriteSettingKeys(SanitaryDocKeys(c), failedKey);
}

QString SanitaryDocRefusedText() {
    return QStringLiteral(
        "dimesione del foglio non corretta...(o posizione dell'ellisse non corretta)");
}

bool SanitaryDocHint(const QString& control, const QString& logoShift, QString* hint) {
    static const QHash<QString, QString> hints = {
        {"Command1", "chiude questa finestra"},
        {"Command2", "conferma le modifiche"},
        {"Command3", "154x172 per stampante a modulo continuo"},
        {"Command4", "Per A5 dimezzare l'altezza"},
        {"Command6", ""},
        {"Command7", "dimensioni del foglio A4"},
        {"DimDDT", ""},
        {"Image1", "logo"},
        {"Label1", ""},
        {"Label2", "righe 1, 3 e 5 di ragione.txt"},
        {"Text1", "larghezza della pagina in millimetri"},
        {"Text2", "altezza della pagina in millimetri"},
        {"Text3", "Spazio occupato dal logo in millimetri"},
        {"Text5", ""},
        {"Text6", QString::fromUtf8("Titolo del documento sanitario/tracciabilità")},
        {"Text7", "prima riga"},
        {"Text8", "seconda riga"},
    };
    // This hint contains the current shift, so it cannot be a fixed table entry: with "15" it ends
    // in "di 15 millimetri".
    if (control == QLatin1String("Text4")) {
        *hint = QStringLiteral("Sposta l'intestazione a destra di ") + logoShift +
                QStringLiteral(" millimetri");
        return true;
    }
    const auto it = hints.constFind(control);
    // A control without an entry, such as Text15, leaves *hint untouched.
    if (it == hints.cend()) return false;
    *hint = *it;
    return true;
}
