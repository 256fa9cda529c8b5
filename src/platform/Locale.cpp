#include "platform/Vb.h"

#include <QCollator>
#include <QLocale>

#include <unicode/ucol.h>

#include <memory>
#include <optional>

namespace plat {

namespace {
std::optional<QChar>& pinnedDecimal() {
    static std::optional<QChar> c;
    return c;
}

// The text collation of the user's locale, without regard to case. Comparison
// goes through QCollator; sort keys come from an ICU collator opened with the
// same settings as QCollator's own (secondary strength, normalisation on,
// punctuation not ignored), so the binary order of the keys is the order of
// the comparison. In the "C" locale QCollator compares case-folded code
// points, and the key is the case-folded text.
class TextCollation {
public:
    static TextCollation& current() {
        thread_local std::unique_ptr<TextCollation> c;
        const QLocale locale;
        if (!c || c->locale_ != locale) c.reset(new TextCollation(locale));
        return *c;
    }

    ~TextCollation() {
        if (icu_) ucol_close(icu_);
    }

    int compare(const QString& a, const QString& b) const { return collator_.compare(a, b); }

    // The key as bytes: memcmp order is the order of the comparison.
    QByteArray sortKeyBytes(const QString& s) const {
        if (s.isEmpty()) return QByteArray(); // empty text sorts before any other
        if (!icu_) return foldedKeyBytes(s);
        QByteArray bytes(16 + 3 * s.size(), Qt::Uninitialized);
        auto getKey = [&] {
            return ucol_getSortKey(icu_, reinterpret_cast<const UChar*>(s.constData()),
                                   int32_t(s.size()), reinterpret_cast<uint8_t*>(bytes.data()),
                                   int32_t(bytes.size()));
        };
        int32_t size = getKey();
        if (size > bytes.size()) {
            bytes.resize(size);
            size = getKey();
        }
        // Drop the terminating 0.
        bytes.truncate(size > 0 ? size - 1 : 0);
        return bytes;
    }

    // What comparing the two sortKeyBytes would give; the collator
    // compares in the keys' own order.
    int keyOrder(const QString& a, const QString& b) const {
        if (a.isEmpty() || b.isEmpty()) return int(!a.isEmpty()) - int(!b.isEmpty());
        if (!icu_) {
            const int r = foldedKey(a).compare(foldedKey(b));
            return r < 0 ? -1 : r > 0 ? 1 : 0;
        }
        switch (ucol_strcoll(icu_, reinterpret_cast<const UChar*>(a.constData()), int32_t(a.size()),
                             reinterpret_cast<const UChar*>(b.constData()), int32_t(b.size()))) {
        case UCOL_LESS:
            return -1;
        case UCOL_GREATER:
            return 1;
        default:
            return 0;
        }
    }

    QString sortKey(const QString& s) const {
        if (s.isEmpty()) return QString();
        if (!icu_) return foldedKey(s);
        // The key's bytes (1..255), one per character, so QString's binary
        // order is the key's byte order.
        const QByteArray bytes = sortKeyBytes(s);
        QString key(bytes.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            key[i] = QChar(ushort(quint8(bytes[i])));
        return key;
    }

private:
    explicit TextCollation(const QLocale& locale) : locale_(locale), collator_(locale) {
        collator_.setCaseSensitivity(Qt::CaseInsensitive);
        collator_.setNumericMode(false);
        collator_.setIgnorePunctuation(false);
        if (locale.language() == QLocale::C) return;
        UErrorCode status = U_ZERO_ERROR;
        const QByteArray name = locale.bcp47Name().replace(u'-', u'_').toLatin1();
        icu_ = ucol_open(name.constData(), &status);
        if (U_FAILURE(status)) {
            icu_ = nullptr;
            return;
        }
        status = U_ZERO_ERROR;
        ucol_setAttribute(icu_, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
        status = U_ZERO_ERROR;
        ucol_setAttribute(icu_, UCOL_STRENGTH, UCOL_SECONDARY, &status);
        status = U_ZERO_ERROR;
        ucol_setAttribute(icu_, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
        status = U_ZERO_ERROR;
        ucol_setAttribute(icu_, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    }

    static QString foldedKey(const QString& s) {
        QString key;
        key.reserve(s.size());
        for (char32_t c : s.toUcs4()) {
            const char32_t f = QChar::toCaseFolded(c);
            if (QChar::requiresSurrogates(f)) {
                key.append(QChar(QChar::highSurrogate(f)));
                key.append(QChar(QChar::lowSurrogate(f)));
            } else {
                key.append(QChar(char16_t(f)));
            }
        }
        return key;
    }

    // Case-folded UTF-16 code units, high byte first.
    static QByteArray foldedKeyBytes(const QString& s) {
        const QString folded = foldedKey(s);
        QByteArray out(2 * folded.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < folded.size(); ++i) {
            const char16_t u = folded[i].unicode();
            out[2 * i] = char(u >> 8);
            out[2 * i + 1] = char(u & 0xFF);
        }
        return out;
    }

    QLocale locale_;
    QCollator collator_;
    UCollator* icu_ = nullptr;
};
} // namespace

QChar DecimalCharOfLocale(const QLocale& locale) {
    // Without regional settings every "9,60" of a day file would be read and
    // written back as "9.60".
    if (locale.language() == QLocale::C) return QLatin1Char(',');
    const QString d = locale.decimalPoint();
    return d.isEmpty() ? QLatin1Char(',') : d.at(0);
}

QChar SystemDecimalChar() {
    if (pinnedDecimal()) return *pinnedDecimal();
    return DecimalCharOfLocale(QLocale::system());
}

void SetSystemDecimalChar(QChar c) {
    pinnedDecimal() = c;
}
void ResetSystemDecimalChar() {
    pinnedDecimal().reset();
}

int CompareText(const QString& a, const QString& b) {
    const int r = TextCollation::current().compare(a, b);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

QString TextSortKey(const QString& s) {
    return TextCollation::current().sortKey(s);
}

QByteArray TextSortKeyBytes(const QString& s) {
    return TextCollation::current().sortKeyBytes(s);
}

int CompareSortKeys(const QString& a, const QString& b) {
    return TextCollation::current().keyOrder(a, b);
}

SortKeyOrder::SortKeyOrder() : collation_(&TextCollation::current()) {}

int SortKeyOrder::operator()(const QString& a, const QString& b) const {
    return static_cast<const TextCollation*>(collation_)->keyOrder(a, b);
}

} // namespace plat
