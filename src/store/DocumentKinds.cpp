#include "store/DocumentKinds.h"

#include "platform/DocumentNames.h"

NumberCounter CounterOf(IssuedKind kind) {
    switch (kind) {
    case IssuedKind::ConsignmentAccount:
        return NumberCounter::Consignment;
    case IssuedKind::TransportDoc:
        return NumberCounter::TransportDoc;
    case IssuedKind::CreditNote:
        return NumberCounter::CreditNote;
    case IssuedKind::Invoice:
        break;
    }
    return NumberCounter::Invoice;
}

NumberCounter CounterOf(DocumentKind kind) {
    return CounterOf(IssuedKindOf(kind));
}

IssuedKind IssuedKindOf(NumberCounter counter) {
    switch (counter) {
    case NumberCounter::Consignment:
        return IssuedKind::ConsignmentAccount;
    case NumberCounter::TransportDoc:
        return IssuedKind::TransportDoc;
    case NumberCounter::CreditNote:
        return IssuedKind::CreditNote;
    case NumberCounter::Invoice:
        break;
    }
    return IssuedKind::Invoice;
}

IssuedKind IssuedKindOf(DocumentKind kind) {
    return kind == DocumentKind::CreditNote ? IssuedKind::CreditNote : IssuedKind::Invoice;
}

std::optional<DocumentKind> DocumentKindOf(IssuedKind kind) {
    switch (kind) {
    case IssuedKind::Invoice:
        return DocumentKind::Invoice;
    case IssuedKind::CreditNote:
        return DocumentKind::CreditNote;
    case IssuedKind::ConsignmentAccount:
    case IssuedKind::TransportDoc:
        break;
    }
    return std::nullopt;
}

QString RegisterCodeOf(IssuedKind kind) {
    switch (kind) {
    case IssuedKind::ConsignmentAccount:
        return QStringLiteral("CV");
    case IssuedKind::TransportDoc:
        return QStringLiteral("DDT");
    case IssuedKind::CreditNote:
        return QStringLiteral("NAC");
    case IssuedKind::Invoice:
        break;
    }
    return QStringLiteral("FAT");
}

std::optional<IssuedKind> IssuedKindOfRegisterCode(const QString& code) {
    for (IssuedKind kind : kIssuedKinds)
        if (RegisterCodeOf(kind) == code) return kind;
    return std::nullopt;
}

QString KindNoun(IssuedKind kind, bool variant) {
    if (variant && kind == IssuedKind::TransportDoc) return QStringLiteral("documento sanitario");
    return CounterNoun(CounterOf(kind));
}

QString PrintedKindOf(IssuedKind kind, bool variant) {
    switch (kind) {
    case IssuedKind::ConsignmentAccount:
        return variant ? plat::DocKind::ManualAccount : plat::DocKind::ConsignmentAccount;
    case IssuedKind::TransportDoc:
        return variant ? plat::DocKind::SanitaryDoc : plat::DocKind::TransportDoc;
    case IssuedKind::CreditNote:
        return plat::DocKind::CreditNote;
    case IssuedKind::Invoice:
        break;
    }
    return plat::DocKind::Invoice;
}

QString PrintedKindOf(DocumentKind kind) {
    return PrintedKindOf(IssuedKindOf(kind));
}
