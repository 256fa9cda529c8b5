#include "store/DocumentKinds.h"

#include "store/RecordFields.h"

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

std::optional<DocumentKind> DocumentKindOfCode(QStringView code, Qt::CaseSensitivity cs) {
    const DocumentKindFacts* facts = FactsOfRegisterCode(code, cs);
    if (!facts) return std::nullopt;
    return facts->document;
}

QString KindNoun(IssuedKind kind, bool variant) {
    const DocumentKindFacts& facts = FactsOf(kind);
    return variant ? facts.variantNoun : facts.noun;
}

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

bool DayTextOfKind(IssuedKind kind, QStringView text) {
    const int field = DayFieldOf(kind);
    const QStringView trimmed = text.trimmed();
    for (const DocumentKindFacts& f : DocumentKindTable())
        if (!f.rowPrefix.isEmpty() && DayFieldOf(f.kind) == field &&
            trimmed.startsWith(f.rowPrefix, Qt::CaseInsensitive) != (f.kind == kind))
            return false;
    return true;
}

QString DayNumberText(IssuedKind kind, qint32 number) {
    const DocumentKindFacts& f = FactsOf(kind);
    return f.rowPrefix + QString::number(number).rightJustified(f.rowDigits, QLatin1Char('0'));
}

QString NamedNumberText(IssuedKind kind, qint32 number) {
    return QString::number(number).rightJustified(FactsOf(kind).namedDigits, QLatin1Char('0'));
}

QString ShownNumberText(IssuedKind kind, qint32 number) {
    return QString::number(number).rightJustified(FactsOf(kind).shownDigits, QLatin1Char('0'));
}
