/*
 * Answers questions about a kind of numbered document by looking up its row of facts, so most
 * functions here hold no mapping of their own. On top of the lookups it writes numbers with the
 * prefix and padding of a kind, tells kinds apart that share a day-book field, recognises credit
 * notes by the sign of their price and reads account numbers. Nothing is stored between calls.
 */
#include "store/DocumentKinds.h"

#include "store/RecordFields.h"

#include <algorithm>

NumberCounter CounterOf(IssuedKind kind) {
    return FactsOf(kind).counter;
}

NumberCounter CounterOf(DocumentKind kind) {
    return FactsOf(kind).counter;
}

IssuedKind IssuedKindOf(NumberCounter counter) {
    return FactsOf(counter).kind;
}

IssuedKind IssuedKindOf(DocumentKind kind) {
    return FactsOf(kind).kind;
}

std::optional<DocumentKind> DocumentKindOf(IssuedKind kind) {
    return FactsOf(kind).document;
}

QString RegisterCodeOf(IssuedKind kind) {
    return FactsOf(kind).registerCode;
}

std::optional<IssuedKind> IssuedKindOfRegisterCode(const QString& code) {
    const DocumentKindFacts* facts = FactsOfRegisterCode(code);
    if (!facts) return std::nullopt;
    return facts->kind;
}

QString DocumentCodeOf(DocumentKind kind) {
    return FactsOf(kind).registerCode;
}

// Nothing comes back in two cases: the code is unknown, or its row is found but belongs to a kind
// the invoice windows do not have, such as "CV".
std::optional<DocumentKind> DocumentKindOfCode(QStringView code, Qt::CaseSensitivity cs) {
    const DocumentKindFacts* facts = FactsOfRegisterCode(code, cs);
    if (!facts) return std::nullopt;
    return facts->document;
}

QString KindNoun(IssuedKind kind, bool variant) {
    const DocumentKindFacts& facts = FactsOf(kind);
    return variant ? facts.variantNoun : facts.noun;
}

// Swaps the last letter for feminine kinds: "stampato" loses its "o" and becomes "stampata". A
// word with another ending comes back unchanged, as does any word for a masculine kind.
QString KindAgreed(IssuedKind kind, const QString& masculine) {
    if (!FactsOf(kind).feminine || !masculine.endsWith(u'o')) return masculine;
    return masculine.chopped(1) + QLatin1Char('a');
}

QString PrintedKindOf(IssuedKind kind, bool variant) {
    const DocumentKindFacts& facts = FactsOf(kind);
    return variant ? facts.printedVariantName : facts.printedName;
}

QString PrintedKindOf(DocumentKind kind) {
    return FactsOf(kind).printedName;
}

// Goes by the counter of the kind. Invoices and credit notes leave the switch together for the
// shared field, which is why DayTextOfKind has to look at the prefix.
int DayFieldOf(IssuedKind kind) {
    switch (FactsOf(kind).counter) {
    case NumberCounter::Consignment:
        return DayField::AccountNumber;
    case NumberCounter::TransportDoc:
        return DayField::TransportDocNumber;
    case NumberCounter::CreditNote:
    case NumberCounter::Invoice:
        break;
    }
    return DayField::InvoiceNumber;
}

// Compares prefixes and does not check that digits follow. With "NA007", the credit-note row
// matches its prefix, so the answer is true for a credit note and false for an invoice. With
// "00041" the prefix is missing, which rules out the credit note and leaves the invoice. An empty
// text passes for an invoice too.
bool DayTextOfKind(IssuedKind kind, QStringView text) {
    const int field = DayFieldOf(kind);
    const QStringView trimmed = text.trimmed();
    for (const DocumentKindFacts& f : DocumentKindTable())
        if (!f.rowPrefix.isEmpty() && DayFieldOf(f.kind) == field &&
            trimmed.startsWith(f.rowPrefix, Qt::CaseInsensitive) != (f.kind == kind))
            return false;
    return true;
}

// The padding is a minimum width and cuts nothing: credit note 7 gives "NA007", 1234 gives
// "NA1234".
QString DayNumberText(IssuedKind kind, qint32 number) {
    const DocumentKindFacts& f = FactsOf(kind);
    return f.rowPrefix + QString::number(number).rightJustified(f.rowDigits, QLatin1Char('0'));
}

// Has its own width, apart from ShownNumberText: invoice 41 is "41" here and "00041" there, while
// transport document 20 is "020" in both.
QString NamedNumberText(IssuedKind kind, qint32 number) {
    return QString::number(number).rightJustified(FactsOf(kind).namedDigits, QLatin1Char('0'));
}

QString ShownNumberText(IssuedKind kind, qint32 number) {
    return QString::number(number).rightJustified(FactsOf(kind).shownDigits, QLatin1Char('0'));
}

QString RowPrefixOf(IssuedKind kind) {
    return FactsOf(kind).rowPrefix;
}

bool StartsWithRowPrefix(IssuedKind kind, QStringView text) {
    const QString& prefix = FactsOf(kind).rowPrefix;
    // Every text starts with an empty string, so without the first test a kind that has no prefix
    // would match everything.
    return !prefix.isEmpty() && text.trimmed().startsWith(prefix, Qt::CaseInsensitive);
}

// The result points into the caller's text, which has to outlive it. The cut is made on the
// trimmed text, so that the prefix length counts from its first letter; blanks after the prefix
// stay, and "NA 12" gives " 12".
QStringView WithoutRowPrefix(IssuedKind kind, QStringView text) {
    const QStringView t = text.trimmed();
    return StartsWithRowPrefix(kind, t) ? t.sliced(FactsOf(kind).rowPrefix.size()) : t;
}

QString RowDigitsMask(IssuedKind kind) {
    return QString(FactsOf(kind).rowDigits, QLatin1Char('0'));
}

qint32 NotNumberedMarkOf(IssuedKind kind) {
    return FactsOf(kind).notNumbered;
}

bool IsCreditNotePrice(QStringView price) {
    return price.trimmed().startsWith(u'-');
}

// The first character that is not blank decides, so the answer agrees with the overload above; an
// empty or blank price falls through to false.
bool IsCreditNotePrice(FieldView price) {
    // A field read from a day file: its bytes are looked at where they lie.
    for (qsizetype i = 0; i < price.size(); ++i) {
        const char16_t c = price.at(i);
        if (!QChar(c).isSpace()) return c == u'-';
    }
    return false;
}

// The size test comes first because a short row has no price field to look at.
bool IsCreditNoteRow(const TextRow& row) {
    return row.size() >= DayField::Price && IsCreditNotePrice(row.view(DayField::Price - 1));
}

qint32 AccountNumberValue(QStringView text) {
    return DocumentNumberValue(text).value_or(0);
}

// An empty text and "9999" are unnumbered; "10000" is not, since the mark is matched exactly.
bool IsUnnumbered(QStringView text) {
    const qint32 n = AccountNumberValue(text);
    return n == 0 || n == NotNumberedMarkOf(IssuedKind::ConsignmentAccount);
}

bool AccountNumberFits(QStringView text) {
    const QStringView t = text.trimmed();
    // As many digits as the mark has: the field's width.
    if (t.size() > QString::number(NotNumberedMarkOf(IssuedKind::ConsignmentAccount)).size())
        return false;
    // True for an empty text, which therefore fits. Only the digits 0 to 9 pass, so "-1" and "7x"
    // are refused, although AccountNumberValue reads 7 from the latter.
    return std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// More lenient than AccountNumberFits, since it judges the value and not the form: "7x" carries 7
// and "9998" carries 9998, but "9999" gives 0.
qint32 AccountNumberCarried(QStringView text) {
    const qint32 n = AccountNumberValue(text);
    return n >= 1 && n <= FactsOf(IssuedKind::ConsignmentAccount).highest ? n : 0;
}
