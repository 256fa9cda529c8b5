/*
 * Holds the look-ups and value rules behind the species windows, working on Data().Species,
 * Data().ImportedDescriptions and the three rates in Settings(). Table rows count from 1, so the
 * row searches return 0 for no match, while the search over list lines counts from 0 and returns
 * -1 for an empty list. Nothing here writes a file: after ChangeSpeciesVat the caller has to save
 * the table.
 */
#include "reflists/DescriptionRules.h"

#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/Vb.h"
#include "store/EditorBoxes.h"
#include "store/RecordFields.h"
#include "store/TableHelpers.h"
#include "widgets/ListWindowShape.h"

#include <cmath>

QList<QPair<int, QString>> SpeciesCopyBoxes(int row) {
    const TextTable& t = Data().Species;
    // A row outside the table gives an empty list, so a caller that loops over the result writes
    // no box.
    if (row < 1 || row > t.rowCount()) return {};
    using namespace SpeciesField;
    QString vat = t.at(VatRate, row);
    return {
        {box::Vat, ToSystemDecimal(vat)},
        {box::Species, StripParenthesisSuffix(t.at(Description, row))},
        {box::SpeciesCode, t.at(OldMarketCode, row)},
        {box::LatinName, t.at(LatinName, row)},
        {box::Family, t.at(Family, row)},
        {box::CommonName, t.at(InvoiceName, row)},
        {box::CommonCode, t.at(NumericCode, row)},
        {box::Fao, t.at(FaoCode, row)},
    };
}

QString VatRateText(double rate) {
    // Fifteen significant digits in the 'g' form drop trailing zeros and binary rounding noise:
    // 10.0 gives "10" and 5.5 gives "5.5", which becomes "5,5" where the decimal character is a
    // comma.
    QString s = QString::number(rate, 'g', 15);
    s.replace(QLatin1Char('.'), DecimalChar());
    return s;
}

QString NextVatRate(const QString& text) {
    const SettingsRecord& s = Settings();
    // The text must match VatRateText exactly. With a rate of 4 the text "04" does not match "4"
    // and falls through to the first rate.
    if (text == VatRateText(s.VatRate1)) return VatRateText(s.VatRate2);
    if (text == VatRateText(s.VatRate2)) return VatRateText(s.VatRate3);
    return VatRateText(s.VatRate1);
}

QString NextFamily(const QString& text) {
    static const QStringList cycle = {QStringLiteral("Altro"), QStringLiteral("Crostacei"),
                                      QStringLiteral("Molluschi"), QStringLiteral("Pesci"),
                                      QStringLiteral("Prodotti della pesca")};
    // The loop stops before the last entry, which has no successor; that entry and unknown texts
    // both fall through to cycle[0].
    for (int i = 0; i + 1 < cycle.size(); ++i)
        if (text.compare(cycle[i], Qt::CaseInsensitive) == 0) return cycle[i + 1];
    return cycle[0];
}

namespace {
bool readRate(const QString& text, double* value) {
    const QString t = ToSystemDecimal(plat::Trim(text));
    if (t.isEmpty()) return false;
    // Digits and at most one decimal character, nothing else.
    int decimals = 0;
    for (const QChar c : t) {
        if (c.isDigit()) continue;
        // The counter rises only on a decimal character, so "10,5" passes and "10,5,0" is refused
        // at its second comma. A sign or a blank inside the text is refused as well.
        if (QString(c) == DecimalChar() && ++decimals == 1) continue;
        return false;
    }
    return plat::ToDouble(t, value);
}
} // namespace

bool IsConfiguredVatRate(const QString& text) {
    double v = 0;
    if (!readRate(text, &v)) return false;
    const SettingsRecord& s = Settings();
    for (double rate : {s.VatRate1, s.VatRate2, s.VatRate3})
        if (std::fabs(v - rate) < 1e-9) return true;
    return false;
}

QString StoredVatRate(const QString& text) {
    double v = 0;
    if (!readRate(text, &v)) return text;
    // "4" and "4,0" are both stored as "04", while "5,5" stays as typed. Text that is no number
    // was already returned unchanged.
    if (std::fabs(v - std::round(v)) < 1e-9) return plat::Format(v, QStringLiteral("00"));
    return text;
}

int SpeciesTextSearch(const QStringList& lines, int selected, const QString& text) {
    if (lines.isEmpty()) return -1;
    if (selected == lines.size() - 1) return 0;
    const int found = FindLineContaining(lines, selected + 1, text);
    return found >= 0 ? found : 0;
}

int FindSpeciesByAlfa(const QString& code, int fromRow) {
    const TextTable& t = Data().Species;
    // Rows start at 1, so a smaller fromRow is raised to it; a fromRow past the end gives 0
    // without a comparison.
    for (int r = std::max(1, fromRow); r <= t.rowCount(); ++r)
        if (t.at(SpeciesField::FaoCode, r).compare(code, Qt::CaseInsensitive) == 0) return r;
    return 0;
}

int LongestDescriptionRow() {
    const TextTable& t = Data().Species;
    int best = 0;
    qsizetype length = 0;
    for (int r = 1; r <= t.rowCount(); ++r) {
        if (t.at(SpeciesField::Description, r).size() > length) {
            length = t.at(SpeciesField::Description, r).size();
            best = r;
        }
    }
    return best;
}

int ChangeSpeciesVat(const QString& oldRate, const QString& newRate) {
    if (oldRate.isEmpty() || newRate.isEmpty() || plat::Val(oldRate) == 0 ||
        plat::Val(newRate) == 0)
        return 0;
    TextTable& t = Data().Species;
    int changed = 0;
    for (int r = 1; r <= t.rowCount(); ++r) {
        // Rates are compared as text and not as numbers: an oldRate of "4" leaves species stored
        // with "04" as they are.
        if (t.at(SpeciesField::VatRate, r).compare(oldRate, Qt::CaseInsensitive) == 0) {
            t(SpeciesField::VatRate, r) = newRate;
            ++changed;
        }
    }
    return changed;
}

QStringList ReferenceLinePieces(const QString& line) {
    QString rest = line;
    QStringList pieces;
    // PopField takes the leading field off rest. One call here and five in the loop leave the
    // seventh piece, the ALFA code, in rest, and the result has seven entries even for a short
    // line, so callers can index up to 6.
    QString first = PopField(rest);
    const int paren = first.indexOf(QLatin1Char('('));
    // "Merluzzo (fresco)" becomes "Merluzzo"; the trim removes the blank before the parenthesis.
    if (paren >= 0) first = first.left(paren).trimmed();
    pieces.append(first);
    for (int i = 0; i < 5; ++i)
        pieces.append(PopField(rest).trimmed());
    pieces.append(rest);
    return pieces;
}

int FindImportedEntry(const QString& text, bool byLatinName) {
    const TextTable& t = Data().ImportedDescriptions;
    const int field = byLatinName ? SpeciesField::LatinName : SpeciesField::FaoCode;
    // An imported table with too few columns counts as no match, so a missing column is not read.
    if (t.fieldCount() < field) return 0;
    for (int r = 1; r <= t.rowCount(); ++r)
        if (t.at(field, r).compare(text, Qt::CaseInsensitive) == 0) return r;
    return 0;
}

int FindImportedLatinContaining(const QString& text) {
    const TextTable& t = Data().ImportedDescriptions;
    if (t.fieldCount() < SpeciesField::LatinName) return 0;
    for (int r = 1; r <= t.rowCount(); ++r)
        if (t.at(SpeciesField::LatinName, r).contains(text, Qt::CaseInsensitive)) return r;
    return 0;
}
